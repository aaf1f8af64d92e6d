/*
 * Forwards the page's four calls to the callbacks handed over at construction. A callback left
 * empty makes its call do nothing, since invoking an empty std::function would throw.
 */
#include "web/engine/CKEditorBridge.h"

CKEditorBridge::CKEditorBridge(WebEditorView::Calls calls, QObject *parent)
    : QObject(parent)
    , m_calls(std::move(calls))
{
}

void CKEditorBridge::dataDidChange(const QString &data)
{
    if (m_calls.dataDidChange)
        m_calls.dataDidChange(data);
}

void CKEditorBridge::instanceReady()
{
    if (m_calls.instanceReady)
        m_calls.instanceReady();
}

void CKEditorBridge::openColorPanel()
{
    if (m_calls.openColorPanel)
        m_calls.openColorPanel();
}

void CKEditorBridge::openFontPanel()
{
    if (m_calls.openFontPanel)
        m_calls.openFontPanel();
}
