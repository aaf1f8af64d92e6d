/*
 * Checks the usage report from its query string to the request that reaches a server. The query
 * test works on plain values, while the press test runs the product list against a local TLS
 * server in the same thread. A press on a row makes the list send one GET to the host named in the
 * settings and emit productOpened with the page's address. Reports travel asynchronously, so the
 * test waits on the server's recorded request lines before it looks at them.
 */
#include "SettingsFixture.h"

#include "foundation/Defaults.h"
#include "kit/KitButton.h"
#include "settings/AppsViewController.h"
#include "settings/MakerWebHost.h"
#include "settings/UsageReport.h"

#include "WaitFor.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrlQuery>

namespace {

// A local https server with a self-signed certificate for localhost: it
// answers every request with an empty 200 and records the request lines.
class ReportServer : public QObject
{
public:
    ReportServer()
    {
        QFile pem(VD_SELF_SIGNED_PEM);
        EXPECT_TRUE(pem.open(QIODevice::ReadOnly));
        // One PEM file holds both the certificate and the private key, so its bytes are read once
        // and parsed twice.
        const QByteArray data = pem.readAll();
        const QSslCertificate certificate(data, QSsl::Pem);
        const QSslKey key(data, QSsl::Rsa, QSsl::Pem);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        server.setSslConfiguration(configuration);
        // For a QSslServer this signal comes once the handshake is done and the socket is queued,
        // so accept() finds a socket ready for plain reads and writes.
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        // No port is given, so the system picks a free one; host() reads it back afterwards.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));

        // Only this test trusts the certificate.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        // The default configuration is shared by the whole process. The copy is taken before the
        // certificate is added, so that the destructor can put back exactly what was there.
        previous = client;
        client.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(client);
    }
    ~ReportServer() override { QSslConfiguration::setDefaultConfiguration(previous); }

    // Uses the name and not the numeric address, because the client compares the host with the
    // name in the certificate.
    QString host() const { return QStringLiteral("localhost:%1").arg(server.serverPort()); }

    QStringList requests;

private:
    void accept()
    {
        // One signal may stand for several queued connections, so the queue is emptied each time.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                buffer[socket] += socket->readAll();
                // A request can arrive in pieces. Nothing is recorded until the blank line that
                // ends the headers is in; until then the next readyRead adds to the buffer.
                if (!buffer[socket].contains("\r\n\r\n"))
                    return;
                requests << QString::fromLatin1(buffer[socket].left(buffer[socket].indexOf("\r\n")));
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closes only after the pending reply has been written, which fits the
                // "Connection: close" header.
                socket->disconnectFromHost();
            });
        }
    }

    QSslServer server;
    QSslConfiguration previous;
    // Keyed by socket, so that two reports arriving at the same time do not mix their bytes.
    QHash<QTcpSocket *, QByteArray> buffer;
};

class UsageReportTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        makeToolBox();
        // The list must be open before view() is called, or there would be no row buttons to
        // press.
        Defaults::setInteger("showAppsDemo", 1);
        Defaults::setInteger("likePressed", 1);
        controller = std::make_unique<AppsViewController>();
        controller->setToolBox(box.get());
        controller->setArrayAppsDemo({AppsObj::objWithTitle("Free", "productLabels", 0, 1, "lbp", "", "/apps/lbp"),
                                      AppsObj::objWithTitle("Other", "productLabels", 0, 2, "dup", "", "/apps/dup")});
        controller->view();
    }
    // Rows are tagged from one: tag 1 is lbp and tag 2 is dup. The result is null if no button has
    // the tag.
    KitButton *button(qint64 tag) const
    {
        return qobject_cast<KitButton *>(controller->viewAppsDemo()->viewWithTag(tag));
    }

    std::unique_ptr<AppsViewController> controller;
};

} // namespace

TEST(UsageReportQuery, KeysInOrderWithEveryValueEncoded)
{
    UsageReport::Values values;
    values.kind = "a&b=c";
    values.mac = false;
    values.versionInteger = 520;
    values.deviceCode = "7";
    values.likePressed = 0;
    values.language = "de";
    // The ampersand and equals sign inside the kind become %26 and %3D; unencoded, they would
    // split it into further parameters.
    EXPECT_EQ(UsageReport::query(values), "app=vd&vers=520&kind=a%26b%3Dc&mac=0&dev=7&type=li&lik=0&lang=de&test=0");
    EXPECT_EQ(UsageReport::url("stats.example.net", values).toString(QUrl::FullyEncoded),
              "https://stats.example.net/php/statistic.php?" + UsageReport::query(values));
    EXPECT_TRUE(UsageReport::url("", values).isEmpty());
    // A host with a user part is not a plain host name and, like an empty one, yields an empty
    // URL.
    EXPECT_TRUE(UsageReport::url("user@stats.example.net", values).isEmpty());
}

TEST_F(UsageReportTest, OneGetPerRowPressNoneForTheHeaderNoneWithoutAHost)
{
    ReportServer server;
    Defaults::setString(MakerWebHost::settingKey, server.host());
    QSignalSpy opened(controller.get(), &AppsViewController::productOpened);

    controller->buttonAppPressed(button(1));
    controller->buttonAppPressed(button(2));
    ASSERT_TRUE(vendaro::test::waitFor([&server] { return server.requests.size() == 2; }));
    // The two reports may arrive in either order.
    const QString lbp = server.requests.filter("kind=lbp").value(0);
    EXPECT_TRUE(lbp.startsWith("GET /php/statistic.php?"));
    // The recorded line reads "GET path HTTP/1.1"; section 1 is the path with its query. A dummy
    // host in front makes it a full URL to parse.
    const QUrlQuery query(QUrl("https://host" + lbp.section(' ', 1, 1)));
    EXPECT_EQ(query.queryItemValue("kind"), "lbp");
    EXPECT_EQ(query.queryItemValue("mac"), "1");
    EXPECT_EQ(query.queryItemValue("lik"), "1");
    EXPECT_EQ(query.queryItemValue("type"), "li");
    EXPECT_EQ(query.queryItemValue("test"), "0");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0][1].toUrl().toString(), "https://" + server.host() + "/apps/lbp");
    EXPECT_TRUE(opened[0][2].toBool());

    // The header opens and closes the list: no report.
    controller->buttonAppPressed(button(AppsViewController::headerTag));
    // Without a host nothing is sent and no page opens.
    Defaults::setString(MakerWebHost::settingKey, "");
    controller->buttonAppPressed(button(1));
    // Two product presses before plus this one make three, so the header press in between emitted
    // nothing.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_FALSE(opened[2][2].toBool());
    EXPECT_TRUE(opened[2][1].toUrl().isEmpty());
    // Anything sent by mistake would have arrived by the time a new report has.
    Defaults::setString(MakerWebHost::settingKey, server.host());
    controller->buttonAppPressed(button(2));
    // Waiting for at least three and then demanding exactly three lets a surplus report show up as
    // a failure: two from the start, one from the last press.
    ASSERT_TRUE(vendaro::test::waitFor([&server] { return server.requests.size() >= 3; }));
    EXPECT_EQ(server.requests.size(), 3);
}
