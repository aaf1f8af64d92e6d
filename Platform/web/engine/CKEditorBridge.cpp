#include "web/engine/CKEditorBridge.h"

CKEditorBridge::CKEditorBridge(Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
{
}

void CKEditorBridge::dataDidChange(const QString &data)
{
    if (m_callbacks.dataDidChange)
        m_callbacks.dataDidChange(data);
}

void CKEditorBridge::instanceReady()
{
    if (m_callbacks.instanceReady)
        m_callbacks.instanceReady();
}

void CKEditorBridge::openColorPanel()
{
    if (m_callbacks.openColorPanel)
        m_callbacks.openColorPanel();
}

void CKEditorBridge::openFontPanel()
{
    if (m_callbacks.openFontPanel)
        m_callbacks.openFontPanel();
}
