#pragma once

#include "controls/HighlightingView.h"

#include <QPointer>

class QLabel;
class QWidget;

// One row of the suggestion popup: a 500 x 30 row view with its text field
// `labelSuggestion`, placed by the popup's controller. The row view goes
// with its controller, so that rows of earlier suggestions never stay
// behind under the new ones.
class SuggestionViewController
{
public:
    static constexpr double rowWidth = 500;
    static constexpr double rowHeight = 30;
    static constexpr double labelX = 10;

    explicit SuggestionViewController(QWidget *parent);
    ~SuggestionViewController();
    SuggestionViewController(const SuggestionViewController &) = delete;
    SuggestionViewController &operator=(const SuggestionViewController &) = delete;

    HighlightingView *view() const { return m_view; }
    QLabel *labelSuggestion() const { return m_labelSuggestion; }

private:
    QPointer<HighlightingView> m_view;
    QLabel *m_labelSuggestion;
};
