#pragma once

#include "web/WebEditorView.h"

#include <QObject>
#include <QString>

// The object the editor page sees as "Cocoa". A web channel publishes every
// public slot of an object, so this one has exactly the four calls the page
// may make and nothing else; each is handed to its callback on the main
// thread.
class CKEditorBridge : public QObject
{
    Q_OBJECT
public:
    explicit CKEditorBridge(WebEditorView::Calls calls, QObject *parent = nullptr);

public Q_SLOTS:
    void dataDidChange(const QString &data);
    void instanceReady();
    void openColorPanel();
    void openFontPanel();

private:
    WebEditorView::Calls m_calls;
};
