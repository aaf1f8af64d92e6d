#include "web/CKEditor.h"

#include "web/CKEditorDelegate.h"
#include "web/WebModule.h"

#include <QColorDialog>
#include <QDebug>
#include <QFile>
#include <QFontDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The channel's own client script, which Qt keeps in the resources of its
// web channel library: there once the web module is loaded.
QString webChannelScript()
{
    static QString script;
    if (script.isEmpty()) {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (file.open(QIODevice::ReadOnly))
            script = QString::fromUtf8(file.readAll());
    }
    return script;
}

} // namespace

QString CKEditor::defaultEditorFolder()
{
    return QStringLiteral("/usr/share/javascript/ckeditor");
}

QString CKEditor::defaultConfig()
{
    // Letters outside ASCII stay letters in the content, not named
    // entities ("&auml;"): the message is stored and sent as UTF-8.
    return QStringLiteral("{ entities : false, on : { 'instanceReady': function(evt) { "
                          "evt.editor.execCommand('maximize'); Cocoa.instanceReady(); }}}");
}

CKEditor::CKEditor(QWidget *parent)
    : QWidget(parent)
    , m_editorFolder(defaultEditorFolder())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebModule *module = WebModule::shared(&m_unavailableReason);
    if (!module) {
        m_unavailable = true;
        showUnavailable();
        return;
    }
    m_view = module->createEditorView(this, {
                                                [this](const QString &data) { dataDidChange(data); },
                                                [this] { instanceReady(); },
                                                [this] { openColorPanel(); },
                                                [this] { openFontPanel(); },
                                                [this](bool ok) { pageLoaded(ok); },
                                            });
    layout->addWidget(m_view->widget());
    setFocusProxy(m_view->widget());
}

CKEditor::~CKEditor()
{
    // The view goes first: nothing it still delivers may reach this editor
    // half torn down.
    if (m_view)
        delete m_view->widget();
}

void CKEditor::showUnavailable()
{
    qWarning().noquote() << "HTML editor unavailable:" << m_unavailableReason;
    if (!m_unavailableLabel) {
        m_unavailableLabel = new QLabel(this);
        m_unavailableLabel->setObjectName(QStringLiteral("editorUnavailable"));
        m_unavailableLabel->setWordWrap(true);
        m_unavailableLabel->setAlignment(Qt::AlignCenter);
        layout()->addWidget(m_unavailableLabel);
    }
    m_unavailableLabel->setText(tr("The HTML editor cannot be shown: %1").arg(m_unavailableReason));
}

void CKEditor::pageLoaded(bool ok)
{
    Q_EMIT loadFinished(ok);
    if (!ok) {
        setUnavailable(tr("its page did not load"));
        return;
    }
    // The page's editor script comes from the editor's folder; without it
    // the page has nothing to edit in.
    QPointer<CKEditor> self(this);
    runJavaScript(QStringLiteral("typeof CKEDITOR === 'object' && typeof CKEDITOR.replace === 'function'"),
                  [self](const QVariant &present) {
                      if (self && !present.toBool() && !self->m_instanceReady)
                          self->setUnavailable(tr("the editor was not found in %1").arg(self->m_editorFolder));
                  });
}

void CKEditor::setUnavailable(const QString &reason)
{
    if (m_unavailable)
        return;
    m_unavailable = true;
    m_unavailableReason = reason;
    if (m_view)
        m_view->widget()->hide();
    showUnavailable();
    if (m_editorDelegate)
        m_editorDelegate->editorUnavailable(this);
}

void CKEditor::replaceEditor()
{
    replaceEditorWithConfig(QString());
}

void CKEditor::replaceEditorWithConfig(const QString &config)
{
    m_instanceReady = false;
    m_data.clear();
    if (!m_view)
        return;
    // A new page may well have its editor.
    if (m_unavailable) {
        m_unavailable = false;
        m_unavailableReason.clear();
        if (m_unavailableLabel)
            m_unavailableLabel->hide();
        m_view->widget()->show();
    }
    const QString folder = m_editorFolder.endsWith(QLatin1Char('/')) ? m_editorFolder : m_editorFolder + QLatin1Char('/');
    m_view->setHtml(pageText(config.isEmpty() ? defaultConfig() : config), QUrl::fromLocalFile(folder));
}

void CKEditor::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (m_view)
        m_view->runJavaScript(script, std::move(done));
}

QString CKEditor::pageText(const QString &config)
{
    // The editor is created once the channel has connected, so "Cocoa"
    // exists before the editor can call it. The editor fires its change
    // event for content the program set, too, with the content in its own
    // normalised form: that first report of what was set is no change of
    // the user's and is not sent.
    const QString editorScript =
        QStringLiteral("var vdSetBaseline = null; "
                       "function vdSetData(text) { var e = CKEDITOR.instances.editor; vdSetBaseline = undefined; "
                       "e.setData(text, { callback: function () { vdSetBaseline = e.getData(); } }); } "
                       "new QWebChannel(qt.webChannelTransport, function (channel) { window.Cocoa = channel.objects.Cocoa; "
                       "CKEDITOR.on('instanceCreated', function (e) { e.editor.on('change', function (ev) { "
                       "var d = ev.editor.getData(); "
                       "if (vdSetBaseline === undefined || (vdSetBaseline !== null && d === vdSetBaseline)) return; "
                       "vdSetBaseline = null; Cocoa.dataDidChange(d); }); }); "
                       "CKEDITOR.replace('editor', %1); });")
            .arg(config);
    // The text area stays hidden: the editor puts its own view in its
    // place, and without the editor it would be a bare box whose typing
    // nothing reads.
    return QStringLiteral(
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"
               "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />"
               "<script type=\"text/javascript\">%1</script>"
               "<script type=\"text/javascript\" src=\"ckeditor.js\"></script></head>"
               "<body><textarea id=\"editor\" name=\"editor\" style=\"display:none\">&nbsp;</textarea>"
               "<script type=\"text/javascript\"> %2 </script></body></html>")
        .arg(webChannelScript(), editorScript);
}

QString CKEditor::setDataScript(const QString &text)
{
    // A JSON array holding the one string: JSON escapes every quote,
    // backslash, line break and control character (NUL included), and is a
    // valid script expression.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QStringLiteral("vdSetData(%1[0])").arg(QString::fromUtf8(json));
}

void CKEditor::setData(const QString &text)
{
    if (!m_instanceReady)
        return;
    m_data = text;
    runJavaScript(setDataScript(text));
}

void CKEditor::dataDidChange(const QString &data)
{
    m_data = data;
    if (m_previousData && *m_previousData == data)
        return;
    m_previousData = data;
    if (m_editorDelegate)
        m_editorDelegate->editorDidChangeData(this, data);
}

void CKEditor::instanceReady()
{
    m_instanceReady = true;
    if (m_editorDelegate)
        m_editorDelegate->instanceReadyInEditor(this);
}

void CKEditor::changeFont()
{
    if (!m_previousData || *m_previousData != m_data)
        dataDidChange(m_data);
}

void CKEditor::openColorPanel()
{
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog(this);
        m_colorPanel->setOption(QColorDialog::NoButtons);
        m_colorPanel->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_colorPanel->show();
    m_colorPanel->raise();
}

void CKEditor::openFontPanel()
{
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(this);
        m_fontPanel->setOption(QFontDialog::NoButtons);
        m_fontPanel->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, [this] { changeFont(); });
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}
