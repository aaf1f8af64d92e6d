#pragma once

#include "web/WebModule.h"

// What the web module gives the program: views on the web engine.
class EngineWebModule : public WebModule
{
public:
    WebEditorView *createEditorView(QWidget *parent, WebEditorView::Calls calls) override;
};
