#pragma once

#include "web/WebEditorView.h"

#include <QString>
#include <QStringList>

class QWidget;

// The part of the program built on the web engine, a shared module loaded
// on first use: the engine and the libraries it pulls in (the quick scene
// graph, its script engine, ...) hold tens of megabytes, while most runs of
// the program never show an HTML editor.
//
// The module exports one function, entryPoint, that returns its WebModule.
// The interface is defined in headers only, since the module cannot call
// back into code of the program.
class WebModule
{
public:
    // The module's exported function; its name carries the interface's
    // version, so a module of another build is refused rather than misused.
    static constexpr const char *entryPoint = "vendaroWebModule1";
    using EntryFunction = WebModule *(*)();

    virtual ~WebModule() = default;

    // A new editor view, a child of parent.
    virtual WebEditorView *createEditorView(QWidget *parent, WebEditorView::Calls calls) = 0;

    // The program's module, loaded on the first call (main thread only, since
    // the web engine starts on the thread that loads it). None when it cannot
    // be loaded; error then tells why.
    static WebModule *shared(QString *error = nullptr);
    // Loads the module from the first of paths that holds one.
    static WebModule *loadFrom(const QStringList &paths, QString *error);
    // Where the program looks for its module: beside the program, then where
    // the build put it.
    static QStringList defaultPaths();
};
