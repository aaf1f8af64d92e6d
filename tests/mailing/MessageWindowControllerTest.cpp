/*
 * Drives the message composer against a real main window, web editor and database. A test opens a
 * mailing, types into the plain field or changes the editor, then switches mode, saves, cancels or
 * closes. Results are read from three places that have to agree: the row in tableMailing, the
 * record held in memory, and the words the controller hands back. The editor answers
 * asynchronously, so checks on its page poll until a condition holds.
 */
#include "MailingFixture.h"

#include "EventLoop.h"
#include "MainWindowHost.h"
#include "WaitFor.h"
#include "core/Translations.h"
#include "foundation/Defaults.h"
#include "kit/KitHostView.h"
#include "mailing/MessageText.h"
#include "mailing/MessageToolBarController.h"
#include "mailing/MessageWindowController.h"
#include "mailing/TableMailingObj.h"
#include "controls/SCTextViewCP.h"
#include "ui/GeometryText.h"
#include "web/CKEditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using vendaro::test::waitFor;

namespace {

// The page answers through a callback that writes to these locals by reference, so the function
// waits for it before it returns. The result is what the editor itself gives out, which can differ
// in markup from the text put in.
QString editorContent(CKEditor *editor)
{
    QString content;
    bool done = false;
    editor->runJavaScript(QStringLiteral("CKEDITOR.instances.editor.getData()"), [&](const QVariant &value) {
        content = value.toString();
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; }));
    return content;
}

// The editor's change as the page reports it.
void reportChange(CKEditor *editor, const QString &data)
{
    // The text travels as a one-element JSON array, and the script takes [0] from it. The JSON
    // quoting turns quotes and line feeds in the data into a valid script literal.
    const QByteArray json = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact);
    editor->runJavaScript(QStringLiteral("Cocoa.dataDidChange(%1[0])").arg(QString::fromUtf8(json)));
    ASSERT_TRUE(waitFor([&] { return editor->data() == data; }));
}

// Owns the main window, the mailing record and the current composer. The record lives in the
// fixture and the controller gets only its address, so a second composer in the same test sees
// what the first one left there.
class MessageWindowTest : public MailingFixture
{
protected:
    void SetUp() override
    {
        MailingFixture::SetUp();
        Translations::install(QStringLiteral("en"));
        mainWindow = vendaro::test::showMainWindow(QRect(60, 40, 900, 600), hostView);
        box->setNsWindow(mainWindow.get());
        box->setKitView(hostView);
        box->setLeftWidth(300);
    }
    void TearDown() override
    {
        // The composer goes before the main window it was opened over, and the event loop runs
        // once more before the base fixture takes its own parts down.
        composer.reset();
        mainWindow.reset();
        vendaro::test::spin();
        MailingFixture::TearDown();
    }

    // Writes row 7 and sets the same values on the record in memory, so both start out equal and a
    // later difference comes from the composer. Quotes are doubled for the SQL literal.
    MessageWindowController &open(const QString &message, bool isHtml)
    {
        exec(QStringLiteral("insert into tableMailing (nrrun, txname, message, isHtml) values (7, 'm', '%1', %2)")
                 .arg(QString(message).replace(QLatin1String("'"), QLatin1String("''")))
                 .arg(isHtml ? 1 : 0));
        mailing.setRunNr(7);
        mailing.setMessage(message);
        mailing.setIsHtml(isHtml);
        return openComposer();
    }

    // A new controller for each opening, as the message tab makes it.
    MessageWindowController &openComposer()
    {
        // The assignment destroys an earlier composer only after the new one has been constructed.
        composer = std::make_unique<MessageWindowController>();
        composer->setToolBox(box.get());
        composer->setTableMailingObj(&mailing);
        composer->setParmControlBack([this](const QString &word) { words << word; });
        composer->showWindow();
        composer->windowSizeAndPos();
        // The web engine's first start can take most of a minute on a busy machine.
        EXPECT_TRUE(waitFor([&] { return composer->editor()->isInstanceReady(); }, 120000));
        return *composer;
    }

    // Appends at the end wherever the cursor stood, so typing " it's me" after "Hello" gives
    // "Hello it's me".
    void type(const QString &text)
    {
        composer->textView()->setFocus();
        composer->textView()->moveCursor(QTextCursor::End);
        composer->textView()->insertPlainText(text);
    }

    // Message and mode come joined by a bar, as in "a|0" for plain text and "<p>a</p>|1" for HTML.
    // Without a row the result is an empty string.
    QString storedRow() { return rows(QStringLiteral("select message, isHtml from tableMailing where nrrun=7")).value(0); }

    std::unique_ptr<QMainWindow> mainWindow;
    KitHostView *hostView = nullptr;
    TableMailingObj mailing;
    std::unique_ptr<MessageWindowController> composer;
    // Collects the words of every composer opened in the test, in order. An empty list means that
    // no save was reported.
    QStringList words;
};

TEST_F(MessageWindowTest, AnHtmlMailingOpensInTheEditorWithItsStoredText)
{
    open(QStringLiteral("<p>Dear <b>friends</b></p>"), true);
    EXPECT_TRUE(composer->editor()->isVisible());
    EXPECT_FALSE(composer->textView()->isVisible());
    EXPECT_TRUE(composer->toolBarController()->buttonHtml()->isChecked());
    // The page takes the text in after the window is shown, hence the wait. The editor may write
    // the bold tag in its own way, so either form counts.
    EXPECT_TRUE(waitFor([&] { return editorContent(composer->editor()).contains(QLatin1String("<strong>friends</strong>"))
                                     || editorContent(composer->editor()).contains(QLatin1String("<b>friends</b>")); }));
    EXPECT_FALSE(composer->toSave());
    // Nothing changed: closing stores nothing and says nothing.
    composer->close();
    EXPECT_TRUE(words.isEmpty());
    EXPECT_EQ(storedRow(), QStringLiteral("<p>Dear <b>friends</b></p>|1"));
}

TEST_F(MessageWindowTest, PlainTextSwitchedToHtmlAndBackBeforeAnEditKeepsItsLines)
{
    open(QString(), false);
    type(QStringLiteral("Tom & Jerry\n<second> line"));
    composer->toolBarController()->buttonHtml()->click();
    EXPECT_TRUE(composer->htmlMode());
    // The controller's copy of the text is there at once, while the page follows later; that is
    // why the next check waits and this one does not.
    EXPECT_EQ(composer->editor()->data(), QStringLiteral("Tom &amp; Jerry<br>&lt;second&gt; line"));
    EXPECT_TRUE(waitFor([&] { return editorContent(composer->editor()).contains(QLatin1String("&lt;second&gt; line")); }));
    EXPECT_TRUE(composer->hasLastNonHtmlString());
    // No change was reported by the editor, so the remembered plain text returns as it was typed,
    // not the escaped form with its break tags.
    composer->toolBarController()->buttonHtml()->click();
    EXPECT_FALSE(composer->htmlMode());
    EXPECT_EQ(composer->textView()->toPlainText(), QStringLiteral("Tom & Jerry\n<second> line"));
    EXPECT_TRUE(composer->textView()->isVisible());
}

TEST_F(MessageWindowTest, SwitchBackAfterAnEditorChangeShowsTheEditorsSource)
{
    open(QStringLiteral("old"), false);
    composer->toolBarController()->buttonHtml()->click();
    // A reported change drops the remembered plain text, so the way back has to come from the
    // editor's source. There "<br />" becomes "<br>" with its line feed kept, and the two line
    // feeds between the paragraphs become one.
    reportChange(composer->editor(), QStringLiteral("<p>new<br />\ntext</p>\n\n<p>end</p>"));
    EXPECT_FALSE(composer->hasLastNonHtmlString());
    EXPECT_TRUE(composer->toSave());
    composer->toolBarController()->buttonHtml()->click();
    EXPECT_EQ(composer->textView()->toPlainText(), QStringLiteral("<p>new<br>\ntext</p>\n<p>end</p>"));
}

TEST_F(MessageWindowTest, SaveStoresTextAndModeOnceAndReportsIt)
{
    open(QStringLiteral("Hello"), false);
    QPushButton *save = composer->toolBarController()->buttonSave();
    EXPECT_FALSE(save->isEnabled());
    type(QStringLiteral("!"));
    // The button follows a comparison with the stored text, not a flag set by the first edit:
    // "Hello!" enables it and going back to "Hello" disables it again.
    EXPECT_TRUE(save->isEnabled());
    // Back to the stored text: nothing left to save.
    QTest::keyClick(composer->textView(), Qt::Key_Backspace);
    EXPECT_FALSE(save->isEnabled());
    type(QStringLiteral(" it's me"));
    save->click();
    EXPECT_EQ(words, QStringList{QStringLiteral("messageSaved")});
    EXPECT_EQ(storedRow(), QStringLiteral("Hello it's me|0"));
    EXPECT_EQ(mailing.message(), QStringLiteral("Hello it's me"));
    EXPECT_FALSE(composer->window()->isVisible());
    // Saving the same text again writes nothing and reports nothing.
    EXPECT_TRUE(composer->updateMessage());
    EXPECT_EQ(words.size(), 1);
}

TEST_F(MessageWindowTest, AModeSwitchWithoutAChangeOfTextWritesNothing)
{
    // Each way: the stored text keeps its stored mode, so an HTML message
    // is never sent as its source by a switch alone.
    for (const bool storedHtml : {false, true}) {
        SCOPED_TRACE(storedHtml);
        // Each pass inserts row 7 again and counts words from zero, so the leftovers of the pass
        // before have to go first.
        exec(QStringLiteral("delete from tableMailing"));
        words.clear();
        open(QStringLiteral("<p>x<br>y</p>"), storedHtml);
        composer->toolBarController()->buttonHtml()->click();
        EXPECT_NE(composer->htmlMode(), storedHtml);
        EXPECT_FALSE(composer->toSave());
        EXPECT_FALSE(composer->toolBarController()->buttonSave()->isEnabled());
        // Called directly because a disabled button ignores clicks; the handler itself must also
        // refuse to write when only the mode differs.
        composer->buttonSavePressed();
        EXPECT_TRUE(words.isEmpty());
        EXPECT_EQ(storedRow(), QStringLiteral("<p>x<br>y</p>|%1").arg(storedHtml ? 1 : 0));
        EXPECT_EQ(mailing.isHtml(), storedHtml);
    }
}

TEST_F(MessageWindowTest, TextEditedInTheEditorIsStoredAsUtf8NotAsEntities)
{
    open(QStringLiteral("<p>Start</p>"), true);
    const QString letters = QStringLiteral("ä ñ Привет & <b>");
    // Only the characters that HTML reserves are escaped here: "&" and "<b>" become entities,
    // while the accented and Cyrillic letters go in as they are.
    const QByteArray json = QJsonDocument(QJsonArray{MessageText::escapeHtml(letters)}).toJson(QJsonDocument::Compact);
    // The stored text has reached the editor once its baseline is set.
    ASSERT_TRUE(waitFor([&] {
        // Declared anew for each poll, so an answer from an earlier round cannot count. The script
        // yields "undefined" until the variable exists and "string" once it holds text.
        QString type;
        composer->editor()->runJavaScript(QStringLiteral("typeof vdSetBaseline"), [&](const QVariant &v) { type = v.toString(); });
        return waitFor([&] { return !type.isEmpty(); }) && type == QLatin1String("string");
    }));
    // The change event is fired by hand after the insertion, so the report to the controller does
    // not depend on the editor noticing the insertion by itself.
    composer->editor()->runJavaScript(QStringLiteral("CKEDITOR.instances.editor.insertHtml(%1[0]); "
                                                     "CKEDITOR.instances.editor.fire('change');")
                                          .arg(QString::fromUtf8(json)));
    ASSERT_TRUE(waitFor([&] { return composer->toSave(); }));
    composer->toolBarController()->buttonSave()->click();
    ASSERT_EQ(words, QStringList{QStringLiteral("messageSaved")});
    const QString stored = rows(QStringLiteral("select message from tableMailing where nrrun=7")).value(0);
    EXPECT_TRUE(stored.contains(QStringLiteral("ä ñ Привет &amp; &lt;b&gt;")))
        << stored.toStdString();
    // The last pattern catches numeric entities, the form a letter without a named entity would
    // take.
    for (const char *entity : {"&auml;", "&ntilde;", "&#"})
        EXPECT_FALSE(stored.contains(QLatin1String(entity))) << entity << " in " << stored.toStdString();
    // The text form that previews and plain-text readers get.
    const QString text = MessageText::previewText(stored, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Start"))) << text.toStdString();
    EXPECT_TRUE(text.contains(letters)) << text.toStdString();
    // None of the letters is a semicolon, so one in the preview would be the rest of an entity
    // that was not decoded.
    EXPECT_FALSE(text.contains(QLatin1Char(';'))) << text.toStdString();
}

TEST_F(MessageWindowTest, WithoutItsEditorAnHtmlMessageIsEditedAsSourceAndKept)
{
    open(QStringLiteral("<p>Grüße</p>"), true);
    // The page loads again from a folder without the editor.
    QTemporaryDir empty;
    // The empty folder has to be set before the page is built again, because that load is the one
    // that must find no editor.
    composer->editor()->setEditorFolder(empty.path());
    composer->editor()->replaceEditor();
    ASSERT_TRUE(waitFor([&] { return composer->editor()->isUnavailable(); }));
    EXPECT_TRUE(composer->editorNotice()->isVisible());
    EXPECT_FALSE(composer->editor()->isVisible());
    ASSERT_TRUE(composer->textView()->isVisible());
    EXPECT_EQ(composer->textView()->toPlainText(), QStringLiteral("<p>Grüße</p>"));
    EXPECT_FALSE(composer->toSave());

    type(QStringLiteral("<p>more</p>"));
    EXPECT_TRUE(composer->toSave());
    // The edit was made in the plain field, yet the row must keep mode 1: the text is still HTML
    // source, and storing 0 would make it plain text.
    composer->window()->close();
    EXPECT_EQ(words, QStringList{QStringLiteral("messageSaved")});
    EXPECT_EQ(storedRow(), QStringLiteral("<p>Grüße</p><p>more</p>|1"));
}

TEST_F(MessageWindowTest, CancelDropsEditsAndTheCloseBoxSavesThem)
{
    open(QStringLiteral("a"), false);
    type(QStringLiteral("b"));
    // Three ways out behave differently: this call keeps the window while text is unsaved, the
    // Cancel button drops the edit, and closing the window saves it.
    composer->cancel();
    EXPECT_TRUE(composer->window()->isVisible()) << "Escape must not close with unsaved text";
    composer->toolBarController()->buttonCancel()->click();
    EXPECT_FALSE(composer->window()->isVisible());
    EXPECT_TRUE(words.isEmpty());
    EXPECT_EQ(storedRow(), QStringLiteral("a|0"));

    // Row and record still hold "a" after the dropped edit, so the new composer starts from there
    // and typing "c" gives "ac", not "abc".
    openComposer();
    type(QStringLiteral("c"));
    composer->window()->close();
    EXPECT_EQ(words, QStringList{QStringLiteral("messageSaved")});
    EXPECT_EQ(storedRow(), QStringLiteral("ac|0"));
}

TEST_F(MessageWindowTest, AFailedWriteKeepsTheWindowTheTextAndTheRecord)
{
    open(QStringLiteral("kept"), false);
    // The trigger aborts updates only, so the row from open stays in place and the composer's
    // write is the statement that fails.
    exec(QStringLiteral("create trigger refuse before update on tableMailing begin select raise(abort, 'refused'); end"));
    type(QStringLiteral(" and more"));
    composer->window()->close();
    EXPECT_TRUE(composer->window()->isVisible());
    EXPECT_EQ(composer->textView()->toPlainText(), QStringLiteral("kept and more"));
    EXPECT_TRUE(composer->toSave());
    // The record may change only after the row has been written; otherwise it would claim text
    // that the database never took.
    EXPECT_EQ(mailing.message(), QStringLiteral("kept"));
    EXPECT_TRUE(words.isEmpty());
    EXPECT_EQ(storedRow(), QStringLiteral("kept|0"));
}

TEST_F(MessageWindowTest, FirstOpeningStoresItsPlace)
{
    // The designed offset, also where the small test screen made the window
    // stand moved inside.
    open(QString(), false);
    // The place is stored as text, so the expected point goes through the same formatter before
    // the comparison.
    EXPECT_EQ(Defaults::string(ToolBox::placeKey(MessageWindowController::pointKey)),
              GeometryText::stringFromPoint(QPointF(480, 85)));
}

} // namespace
