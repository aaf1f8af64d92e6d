#include "ui/Workspace.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Workspace, OpensOnlyWebMailAndPhoneLinksFromContactData)
{
    struct Case
    {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/profile", true},
        {"HTTP://example.org", true},
        {"mailto:anna@example.org", true},
        {"tel:+4930123456", true},
        {"http://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"x-scheme-handler:anything", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Workspace::isAllowedContactUrl(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;

    // A refused link never reaches the desktop.
    EXPECT_FALSE(Workspace::openContactUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(Workspace::openFolder(QStringLiteral("/no/such/folder")));
}

namespace {

// Puts a stand-in xdg-mime first on PATH for the life of the object: it
// names a program for "tel", stays silent for other schemes and never
// answers for "slow".
class FakeXdgMime
{
public:
    FakeXdgMime()
    {
        const QString script = m_folder.filePath(QStringLiteral("xdg-mime"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n"
                   "echo \"$@\" >> \"$(dirname \"$0\")/calls\"\n"
                   "case \"$3\" in\n"
                   "  x-scheme-handler/tel) echo dialer.desktop ;;\n"
                   "  x-scheme-handler/slow) sleep 10 ;;\n"
                   "esac\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", m_folder.path().toUtf8() + ':' + m_path);
    }
    ~FakeXdgMime() { qputenv("PATH", m_path); }

    QStringList calls() const
    {
        QFile file(m_folder.filePath(QStringLiteral("calls")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

} // namespace

TEST(Workspace, AsksTheDesktopWhetherASchemeHasAHandler)
{
    FakeXdgMime xdgMime;
    EXPECT_TRUE(Workspace::queryHandlerForScheme(QStringLiteral("tel")));
    EXPECT_FALSE(Workspace::queryHandlerForScheme(QStringLiteral("sms")));
    // A desktop that does not answer in time has no handler.
    EXPECT_FALSE(Workspace::queryHandlerForScheme(QStringLiteral("slow")));
    // Names that are no scheme are not asked at all.
    EXPECT_FALSE(Workspace::queryHandlerForScheme(QStringLiteral("tel;touch x")));
    EXPECT_FALSE(Workspace::queryHandlerForScheme(QStringLiteral("")));
    EXPECT_EQ(xdgMime.calls(),
              QStringList({QStringLiteral("query default x-scheme-handler/tel"),
                           QStringLiteral("query default x-scheme-handler/sms"),
                           QStringLiteral("query default x-scheme-handler/slow")}));

    // The kept answer is asked for once.
    EXPECT_TRUE(Workspace::hasHandlerForScheme(QStringLiteral("TEL")));
    EXPECT_TRUE(Workspace::hasHandlerForScheme(QStringLiteral("tel")));
    EXPECT_EQ(xdgMime.calls().size(), 4);
}
