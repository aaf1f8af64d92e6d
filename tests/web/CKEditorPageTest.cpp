/*
 * Runs a table of addresses through the page's check for local ones: file, data and about:blank
 * pass, while http, https and ftp are refused, even for the loopback host 127.0.0.1.
 */
#include "web/engine/CKEditorPage.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(CKEditorPageTest, OnlyLocalAddressesAreLoaded)
{
    const struct
    {
        const char *url;
        bool local;
    } cases[] = {
        {"file:///usr/share/javascript/ckeditor/ckeditor.js", true},
        {"data:text/html,<p>x</p>", true},
        {"about:blank", true},
        {"https://example.org/tracker.png", false},
        {"http://127.0.0.1/x", false},
        {"ftp://example.org/x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CKEditorPage::isLocalUrl(QUrl(QString::fromLatin1(c.url))), c.local) << c.url;
}

} // namespace
