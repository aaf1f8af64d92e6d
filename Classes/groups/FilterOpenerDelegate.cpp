/*
 * Passes what a selection list reports on to the contact list or to the mailing, export or print
 * window, chosen by the mode given to the constructor. Each call looks its receiver up again
 * through m_toolBox, so no pointer to a receiver is kept between calls. A call that does not fit
 * the mode, a null toolbox and a receiver that is not there all end without effect.
 */
#include "groups/FilterOpenerDelegate.h"

#include "core/ToolBox.h"
#include "export/ExportWindowController.h"
#include "export/PrintWindowController.h"
#include "groups/FilterMode.h"
#include "core/ListArea.h"
#include "mailing/MailingWindowController.h"

FilterOpenerDelegate::FilterOpenerDelegate(ToolBox *toolBox, qint64 mode)
    : m_toolBox(toolBox)
    , m_mode(mode)
{
}

void FilterOpenerDelegate::applyFilter()
{
    if (m_toolBox && (m_mode == FilterModeGroups || m_mode == FilterModeMailingState)) {
        if (ListArea *area = m_toolBox->listArea())
            area->applyFilter();
    }
}

void FilterOpenerDelegate::controlBackWithValue(const QString &word, const QString &value)
{
    if (!m_toolBox)
        return;
    if (m_mode == FilterModeMailingGroups || m_mode == FilterModeMailingLabels) {
        if (MailingWindowController *mailing = m_toolBox->mailingViewController())
            mailing->controlBackWithValue(word, value);
    } else if (m_mode == FilterModeExportFields || m_mode == FilterModeExportAddresses) {
        if (ExportWindowController *exporter = m_toolBox->exportWindowController())
            exporter->controlBackWithValue(word, value);
    } else if (m_mode == FilterModePrintFieldsPerson || m_mode == FilterModePrintFieldsCompany) {
        if (PrintWindowController *printer = m_toolBox->printWindowController())
            printer->controlBackWithValue(word, value);
    }
}

void FilterOpenerDelegate::controlBackWithParam(const QString &word, const QString &param)
{
    // The only mode whose answer carries a parameter; word and param reach the list unchanged.
    if (m_toolBox && m_mode == FilterModeAssign) {
        if (ListArea *area = m_toolBox->listArea())
            area->controlBackWithParam(word, param);
    }
}

void FilterOpenerDelegate::controlBack(const QString &word)
{
    // The export and print windows take no such word.
    if (!m_toolBox)
        return;
    // Unlike controlBackWithParam, a bare word reaches the list in all three of its modes. It goes
    // through the list's two-argument call with a null QString as the parameter, and the mailing
    // window likewise gets a null value.
    if (m_mode == FilterModeGroups || m_mode == FilterModeAssign || m_mode == FilterModeMailingState) {
        if (ListArea *area = m_toolBox->listArea())
            area->controlBackWithParam(word, QString());
    } else if (m_mode == FilterModeMailingGroups || m_mode == FilterModeMailingLabels) {
        if (MailingWindowController *mailing = m_toolBox->mailingViewController())
            mailing->controlBackWithValue(word, QString());
    }
}

void FilterOpenerDelegate::filterMailingCount()
{
    if (m_toolBox && m_mode == FilterModeMailingState) {
        if (ListArea *area = m_toolBox->listArea())
            area->filterMailingCount();
    }
}
