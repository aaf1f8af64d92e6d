#pragma once

#include <QString>

class CKEditor;

// What the owner of an editor view hears from it. The reports arrive on the
// main thread; the default implementations ignore them.
class CKEditorDelegate
{
public:
    virtual ~CKEditorDelegate() = default;
    // The editor's content changed to data (reported once per distinct
    // content).
    virtual void editorDidChangeData(CKEditor * /*editor*/, const QString & /*data*/) {}
    // The editor instance is ready: from now on setData() takes effect.
    virtual void instanceReadyInEditor(CKEditor * /*editor*/) {}
    // The editor cannot be shown (no web engine, or its page lacks the
    // editor): it takes no content and reports nothing more.
    virtual void editorUnavailable(CKEditor * /*editor*/) {}
};
