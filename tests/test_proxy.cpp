// The package download and the posts behind a real proxy (tinyproxy on
// 127.0.0.1), named the usual way by the environment: each request takes the
// road the proxy variables give for its own URL.
#include "download/DownloadManager.h"
#include "support/PackageBuilder.h"
#include "support/ReleaseServer.h"
#include "support/TestEnvironment.h"
#include "telemetry/OperationLogSender.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

class TestProxy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    ReleaseServer m_server, m_tls;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tinyproxy")).isEmpty())
            QSKIP("tinyproxy is not installed (tools/install-deps.sh installs it)");
        QVERIFY(PackageBuilder::writeTree(m_work.path(), {{"p.7z", "package"}}) &&
                PackageBuilder::sign(m_work.filePath("p.7z")));
        QVERIFY(m_server.start({m_work.path()}) && m_tls.start({m_work.path(), {0}, true}));
    }

    // The package, and then its signature, come by a plain-http redirect to
    // https: each hop takes its own proxy, the https one by CONNECT with the
    // certificate checked. The proxy asks for the credentials its URL carries.
    void route_data()
    {
        QTest::addColumn<QString>("env");     // %1: the proxy's URL
        QTest::addColumn<QString>("proxied"); // the requests it passes on
        const QString both = QStringLiteral("http_proxy=%1 https_proxy=%1 no_proxy=");
        QTest::newRow("both") << both << "GET CONNECT POST";
        // A range in no_proxy means nothing to Qt, so libcurl must not read it either.
        QTest::newRow("https") << QStringLiteral("http_proxy= https_proxy=%1 no_proxy=127.0.0.0/8")
                               << "CONNECT";
        QTest::newRow("no_proxy names the host") << both + "127.0.0.1" << QString();
    }

    // Each row first downloads while the proxy is still down.
    void route()
    {
        QFETCH(QString, env);
        QFETCH(QString, proxied);
        QTcpServer probe; // a free port for the proxy
        const QString port = QString::number(probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0);
        probe.close();
        for (const QString& pair : env.arg("http://nerix:s3cret@127.0.0.1:" + port).split(' '))
            qputenv(qPrintable(pair.section('=', 0, 0)), pair.section('=', 1).toUtf8());
        const QString tag = QTest::currentDataTag(), log = m_work.filePath(tag + ".log");
        const QString conf = "Port " + port + "\nListen 127.0.0.1\nBasicAuth nerix s3cret\nLogLevel Info\n";
        QVERIFY(PackageBuilder::writeTree(m_work.path(),
                                          {{tag + ".conf", (conf + "LogFile \"" + log + "\"").toUtf8()}}));

        DownloadManager download;
        download.setCaFile(m_tls.certificatePath());
        QSignalSpy ok(&download, &DownloadManager::downLoadOK);
        QSignalSpy waiting(&download, &DownloadManager::waitingToResume);
        const QString url = m_server.baseUrl() + "/test/redirect?to=" + m_tls.baseUrl() + "/p.7z";
        download.downloadFile(url, QStringLiteral("p.7z"));
        // A proxy that is down fails the download like a refused connection.
        QVERIFY(ok.count() == int(proxied.isEmpty()) && waiting.isEmpty());
        QProcess proxy;
        proxy.start(QStringLiteral("tinyproxy"), {"-d", "-c", m_work.filePath(tag + ".conf")});
        QTRY_VERIFY(readAll(log).contains("Accepting connections"));
        download.downloadFile(url, QStringLiteral("p.7z"));
        QCOMPARE(ok.count(), 1 + int(proxied.isEmpty()));
        OperationLogSender(new QNetworkAccessManager(this))
            .post(QNetworkRequest(m_server.baseUrl() + "/v1/operationLog"),
                  "{\"btnId\":\"" + tag.toUtf8() + "\"}");
        QTRY_VERIFY(m_server.telemetryEvents().contains(tag));
        for (const char* method : {"GET", "CONNECT", "POST"})
            QCOMPARE(QString(readAll(log)).contains(QString("): ") + method + ' '), proxied.contains(method));
        // The signature takes the package's road.
        QCOMPARE(readAll(log).contains("p.7z.minisig"), proxied.contains("GET"));
        proxy.kill();
        proxy.waitForFinished();
    }
};

NERIX_TEST_MAIN(TestProxy)
#include "test_proxy.moc"
