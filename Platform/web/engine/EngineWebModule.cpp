/*
 * Hands out one static module object, built on the first call and never to be deleted by callers.
 */
#include "web/engine/EngineWebModule.h"

#include "web/engine/EditorWebView.h"

WebEditorView *EngineWebModule::createEditorView(QWidget *parent, WebEditorView::Calls calls)
{
    return new EditorWebView(parent, std::move(calls));
}

// The module's one entry; see WebModule::entryPoint.
extern "C" Q_DECL_EXPORT WebModule *vendaroWebModule1()
{
    static EngineWebModule module;
    return &module;
}
