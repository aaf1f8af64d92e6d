/*
 * Builds one popup row, a highlighting view with a label inside, and deletes the view along with
 * the row.
 */
#include "controls/SuggestionViewController.h"

#include "controls/HighlightingView.h"

#include <QLabel>

SuggestionViewController::SuggestionViewController(QWidget *parent)
    : m_view(new HighlightingView(parent))
    , m_labelSuggestion(new QLabel(m_view))
{
    m_view->setGeometry(0, 0, int(rowWidth), int(rowHeight));
    m_labelSuggestion->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labelSuggestion->setForegroundRole(QPalette::WindowText);
}

SuggestionViewController::~SuggestionViewController()
{
    // The view's Qt parent may have deleted it already; the QPointer is then null and this does
    // nothing.
    delete m_view.data();
}
