#include "person/PersonCardSuggestions.h"

#include "controls/SuggestionWindowController.h"
#include "person/PersonCardLabels.h"
#include "controls/SCTextFieldResponder.h"

#include <QKeyEvent>
#include <QTimer>

PersonCardSuggestions::PersonCardSuggestions(std::function<QStringList(SCTextFieldResponder *)> labelsFor,
                                             std::function<void(SCTextFieldResponder *)> updateLabel, QObject *parent)
    : QObject(parent)
    , m_labelsFor(std::move(labelsFor))
    , m_updateLabel(std::move(updateLabel))
{
}

PersonCardSuggestions::~PersonCardSuggestions()
{
    // The popup's window hangs on the card's window, which outlives the
    // card: it goes with the card, at once.
    if (m_popup) {
        m_popup->setTarget(nullptr);
        delete m_popup;
    }
}

void PersonCardSuggestions::attach(SCTextFieldResponder *field)
{
    field->setDelegate(this);
    field->installEventFilter(this);
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        if (field == m_field)
            cancel();
    });
    // A row that scrolls out of the table takes its field with it.
    // The field is half destroyed when this arrives: it is compared by its
    // address, never through the typed pointer.
    connect(field, &QObject::destroyed, this, [this](QObject *gone) {
        if (m_fieldAddress != nullptr && m_fieldAddress != gone)
            return;
        m_fieldAddress = nullptr;
        cancel();
    });
}

void PersonCardSuggestions::didBecomeFirstResponder(QWidget *field)
{
    if (auto *responder = qobject_cast<SCTextFieldResponder *>(field))
        showSuggestionWindowController(responder);
}

void PersonCardSuggestions::showSuggestionWindowController(SCTextFieldResponder *field)
{
    if (!field)
        return;
    // A popup open for another field is that field's.
    if (m_popup && m_field && m_field != field)
        cancel();
    m_field = field;
    m_fieldAddress = field;
    const QStringList offered = PersonCardLabels::suggestionsForText(field->text(), m_labelsFor(field));
    if (offered.isEmpty()) {
        cancel();
        return;
    }
    if (!m_popup) {
        m_popup = new SuggestionWindowController(this);
        m_popup->setTarget(this);
    }
    m_popup->setSuggestions(offered);
    if (!m_popup->isVisible())
        m_popup->beginForTextField(field);
}

void PersonCardSuggestions::cancel()
{
    if (m_popup)
        m_popup->cancelSuggestions();
}

void PersonCardSuggestions::deallocSuggestionWindow()
{
    if (!m_popup)
        return;
    m_popup->setTarget(nullptr);
    m_popup->deleteLater();
    m_popup = nullptr;
}

bool PersonCardSuggestions::takeSelectedSuggestion()
{
    if (!m_popup || !m_field || m_popup->selectedInd() == -1)
        return false;
    const std::optional<QString> chosen = m_popup->selectedSuggestion();
    if (!chosen)
        return false;
    m_field->setText(*chosen);
    m_updateLabel(m_field);
    return true;
}

void PersonCardSuggestions::updateTvWithSuggestion(SuggestionWindowController *)
{
    if (!takeSelectedSuggestion())
        return;
    // The popup ends the field's editing when it closes after a click; the
    // field takes the keyboard back on the next turn, cursor at the end.
    QPointer<SCTextFieldResponder> field = m_field;
    QTimer::singleShot(0, this, [this, field] {
        if (field)
            afterUpdateWithSuggestion(field);
    });
}

void PersonCardSuggestions::afterUpdateWithSuggestion(SCTextFieldResponder *field)
{
    if (!field->isVisible())
        return;
    field->setIsFirstResponder(true);
    if (field->hasFocus())
        showSuggestionWindowController(field);
    else
        field->setFocus(Qt::OtherFocusReason); // opens the popup through didBecomeFirstResponder
    field->deselect();
    field->end(false);
}

bool PersonCardSuggestions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto *field = qobject_cast<SCTextFieldResponder *>(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (handleKey(field, key->key(), key->modifiers()))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PersonCardSuggestions::handleKey(SCTextFieldResponder *field, int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Up:
        if (m_popup && m_field == field)
            m_popup->moveUp();
        return true;
    case Qt::Key_Down:
        if (m_popup && m_field == field)
            m_popup->moveDown();
        return true;
    case Qt::Key_Space:
        // Completion: closes an open popup, else offers the labels again.
        if (!(modifiers & Qt::ControlModifier))
            return false;
        if (m_popup && m_popup->isVisible())
            cancel();
        else
            showSuggestionWindowController(field);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The field ends its editing as well.
        if (m_field == field)
            takeSelectedSuggestion();
        return false;
    case Qt::Key_Escape:
        cancel();
        return false;
    default:
        return false;
    }
}
