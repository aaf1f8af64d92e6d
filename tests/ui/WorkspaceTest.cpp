#include "ui/Workspace.h"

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
