/*
 * Drives a real editor page and checks what passes between the program and the page's script in
 * both directions. Content goes in through setData; changes come back over the page's Cocoa
 * object, update the editor's data() and reach the delegate. Both directions are asynchronous, so
 * the tests wait for a condition before they compare. Most of them need loadReady() first, because
 * text set before the instance is ready is not kept.
 */
#include "web/CKEditor.h"
#include "web/CKEditorDelegate.h"

#include "WaitFor.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

using vendaro::test::waitFor;

namespace {

// Keeps the reported texts in order, repeats included, so a test can compare the whole sequence
// and not just the last state.
struct RecordingDelegate : CKEditorDelegate
{
    QStringList changes;
    int readyCount = 0;
    int unavailableCount = 0;
    void editorDidChangeData(CKEditor *, const QString &data) override { changes << data; }
    void instanceReadyInEditor(CKEditor *) override { ++readyCount; }
    void editorUnavailable(CKEditor *) override { ++unavailableCount; }
};

// Turns the asynchronous script call into a blocking one by waiting until the callback has stored
// its value. If the wait runs out, the test is marked as failed and an invalid QVariant comes
// back.
QVariant evaluate(CKEditor &editor, const QString &script)
{
    QVariant result;
    bool done = false;
    editor.runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; }));
    return result;
}

class CKEditorTest : public ::testing::Test
{
protected:
    void loadReady()
    {
        // The delegate is set before the page is loaded, so the ready report that ends the wait
        // below cannot be missed.
        editor.setEditorDelegate(&delegate);
        editor.resize(600, 400);
        editor.show();
        editor.replaceEditor();
        ASSERT_TRUE(waitFor([&] { return delegate.readyCount == 1; })) << "the editor page never became ready";
    }

    // Members are destroyed in reverse order, so the delegate declared first outlives the editor
    // that was given its address.
    RecordingDelegate delegate;
    CKEditor editor;
};

TEST_F(CKEditorTest, TextWithQuotesBreaksNulAndNonAsciiReachesTheEditorWhole)
{
    loadReady();
    // The piece ')+alert(1);// would end a single-quoted script string and run a call if the text
    // were pasted into the script as it is; it has to turn up as plain text instead.
    const QString text = QStringLiteral("<p>it's a \\ back</p>\r\n<p>line\nfeed \u00e4\u00f6\u00fc \u041f\u0440\u0438\u0432\u0435\u0442 "
                                        "\u0645\u0631\u062d\u0628\u0627 ')+alert(1);//</p>")
        + QChar(0) + QStringLiteral("<p>after nul</p>");
    editor.setData(text);
    // The page applies content asynchronously; once it has, the editor's
    // text (entities decoded) shows what arrived.
    ASSERT_TRUE(waitFor([&] { return evaluate(editor, QStringLiteral("typeof vdSetBaseline")).toString() == QLatin1String("string"); }));
    // getText() drops the tags and may change white space, so the parts are looked for one by one,
    // with "line" and "feed" apart because a line break stands between them.
    const QString inEditor = evaluate(editor, QStringLiteral("CKEDITOR.instances.editor.editable().getText()")).toString();
    for (const QString &part : {QStringLiteral("it's a \\ back"), QStringLiteral("line"), QStringLiteral("feed"),
                                QStringLiteral("\u00e4\u00f6\u00fc \u041f\u0440\u0438\u0432\u0435\u0442 \u0645\u0631\u062d\u0628\u0627"),
                                QStringLiteral("')+alert(1);//"), QStringLiteral("after nul")})
        EXPECT_TRUE(inEditor.contains(part)) << part.toStdString() << " missing in " << inEditor.toStdString();
    // The mirror reads at once what was set.
    EXPECT_EQ(editor.data(), text);
    // What the program set is no change of the user's: the first report is
    // the typing that follows.
    evaluate(editor, QStringLiteral("CKEDITOR.instances.editor.insertHtml('<i>typed</i>'); "
                                    "CKEDITOR.instances.editor.fire('change');"));
    ASSERT_TRUE(waitFor([&] { return !delegate.changes.isEmpty(); }));
    // A count of one, holding the typed text, shows that setData() itself raised no report.
    EXPECT_EQ(delegate.changes.size(), 1);
    EXPECT_TRUE(delegate.changes.first().contains(QLatin1String("typed")));
}

TEST_F(CKEditorTest, EqualChangeReportsReachTheDelegateOnce)
{
    loadReady();
    // Anything reported while the page loaded is dropped, so that the list holds only what the
    // three calls below cause.
    delegate.changes.clear();
    evaluate(editor, QStringLiteral("Cocoa.dataDidChange('<p>x</p>'); Cocoa.dataDidChange('<p>x</p>'); "
                                    "Cocoa.dataDidChange('<p>y</p>');"));
    // The last of the three values is waited for, so the two calls before it have been handled
    // when the list is compared.
    ASSERT_TRUE(waitFor([&] { return editor.data() == QLatin1String("<p>y</p>"); }));
    EXPECT_EQ(delegate.changes, QStringList({QStringLiteral("<p>x</p>"), QStringLiteral("<p>y</p>")}));
}

TEST_F(CKEditorTest, TypingInTheEditorReportsItsContent)
{
    loadReady();
    // The change event is fired by hand, so the report does not hang on when the editor notices
    // the insertion itself. The editor may write b as strong, hence the two accepted forms.
    evaluate(editor, QStringLiteral("CKEDITOR.instances.editor.insertHtml('<b>typed</b>'); "
                                    "CKEDITOR.instances.editor.fire('change');"));
    ASSERT_TRUE(waitFor([&] { return editor.data().contains(QLatin1String("<strong>typed</strong>"))
                                     || editor.data().contains(QLatin1String("<b>typed</b>")); }))
        << editor.data().toStdString();
    ASSERT_FALSE(delegate.changes.isEmpty());
    EXPECT_EQ(delegate.changes.last(), editor.data());
}

TEST_F(CKEditorTest, ThePageCanCallOnlyTheFourBridgeMethods)
{
    loadReady();
    // The client lists each method by name and by signature, beside its own
    // helpers ("unwrap...", "propertyUpdate", "signalEmitted"). The channel
    // lists QObject's deleteLater too, but refuses it for a registered
    // object: the bridge stays and keeps reporting.
    const QStringList callable =
        evaluate(editor, QStringLiteral(
                             "Object.keys(Cocoa).filter(function (k) { return typeof Cocoa[k] === 'function' && "
                             "k.indexOf('(') < 0 && !/^(unwrap|propertyUpdate|signalEmitted)/.test(k); }).sort().join(',')"))
            .toString()
            .split(QLatin1Char(','));
    EXPECT_EQ(callable, QStringList({QStringLiteral("dataDidChange"), QStringLiteral("deleteLater"),
                                     QStringLiteral("instanceReady"), QStringLiteral("openColorPanel"),
                                     QStringLiteral("openFontPanel")}));
    evaluate(editor, QStringLiteral("Cocoa.deleteLater(); Cocoa.dataDidChange('<p>still here</p>');"));
    EXPECT_TRUE(waitFor([&] { return editor.data() == QLatin1String("<p>still here</p>"); }));
}

// replaceEditor() is not called here, so there is no instance to take the text, and data() stays
// empty.
TEST_F(CKEditorTest, SetDataBeforeTheInstanceIsReadyDoesNothing)
{
    editor.setEditorDelegate(&delegate);
    editor.setData(QStringLiteral("<p>early</p>"));
    EXPECT_EQ(editor.data(), QString());
    EXPECT_FALSE(editor.isInstanceReady());
}

TEST_F(CKEditorTest, AMissingEditorFolderLoadsThePageWithoutReadyReport)
{
    QTemporaryDir empty;
    editor.setEditorDelegate(&delegate);
    // The folder has to be set before replaceEditor() loads the page, and the spy below must be
    // listening by then too.
    editor.setEditorFolder(empty.path());
    QSignalSpy loaded(&editor, &CKEditor::loadFinished);
    editor.replaceEditor();
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    // The page's own script has run once the page loaded: without the
    // editor it never reports.
    EXPECT_EQ(evaluate(editor, QStringLiteral("typeof CKEDITOR")).toString(), QStringLiteral("undefined"));
    EXPECT_EQ(delegate.readyCount, 0);
    EXPECT_FALSE(editor.isInstanceReady());
    // The page's text area takes no typing that nothing would read, and the
    // view says the editor is unavailable, once.
    EXPECT_EQ(evaluate(editor, QStringLiteral("getComputedStyle(document.getElementById('editor')).display")).toString(),
              QStringLiteral("none"));
    ASSERT_TRUE(waitFor([&] { return editor.isUnavailable(); }));
    EXPECT_EQ(delegate.unavailableCount, 1);
    // The reason names the folder that was searched, so the message tells where the editor was
    // expected.
    EXPECT_TRUE(editor.unavailableReason().contains(empty.path())) << editor.unavailableReason().toStdString();
}

TEST(CKEditorScriptTest, ContentIsPassedAsOneJsonString)
{
    // In the JSON string the single quote stays as it is, while the double quote, the backslash
    // and the line break are escaped. The script takes the string back out of its one-element
    // array with [0].
    EXPECT_EQ(CKEditor::setDataScript(QStringLiteral("a'b\"c\\d\ne")),
              QStringLiteral("vdSetData([\"a'b\\\"c\\\\d\\ne\"][0])"));
    EXPECT_TRUE(CKEditor::setDataScript(QStringLiteral("x") + QChar(0) + QStringLiteral("y")).contains(QLatin1String("x\\u0000y")));
}

} // namespace
