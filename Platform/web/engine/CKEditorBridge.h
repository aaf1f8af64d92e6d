#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The object the editor page sees as "Cocoa". A web channel publishes every
// public slot of an object, so this one has exactly the four calls the page
// may make and nothing else; each is handed to its callback on the main
// thread.
class CKEditorBridge : public QObject
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const QString &data)> dataDidChange;
        std::function<void()> instanceReady;
        std::function<void()> openColorPanel;
        std::function<void()> openFontPanel;
    };
    explicit CKEditorBridge(Callbacks callbacks, QObject *parent = nullptr);

public Q_SLOTS:
    void dataDidChange(const QString &data);
    void instanceReady();
    void openColorPanel();
    void openFontPanel();

private:
    Callbacks m_callbacks;
};
