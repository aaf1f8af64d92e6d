#pragma once

#include <QString>
#include <QUrl>

// Hands links and folders to the desktop. Links that come from contact data
// are outside input: only web, mail and phone links are opened, never local
// files or programs' own schemes.
class Workspace
{
public:
    // http, https, mailto and tel with something after the scheme.
    static bool isAllowedContactUrl(const QUrl &url);
    // Opens the link when it is allowed; returns whether the desktop took it.
    static bool openContactUrl(const QUrl &url);
    // Opens an existing local folder in the file manager.
    static bool openFolder(const QString &path);

    // Whether the desktop names a program for links of the scheme ("tel"),
    // asked once per run and scheme. Without an answer (no xdg-mime, a
    // timeout) there is none.
    static bool hasHandlerForScheme(const QString &scheme);
    // The same question asked again: xdg-mime run directly with an argument
    // list (no shell) and a short timeout.
    static bool queryHandlerForScheme(const QString &scheme);
};
