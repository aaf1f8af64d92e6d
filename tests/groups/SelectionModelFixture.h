/*
 * Builds a small address-book tree in memory and opens a FilterModel on it, so the model can be
 * tested without a database or a window. The tree goes into an environment together with lookups
 * that return marked text, and the model makes its rows from that. Stored state is applied
 * afterwards, by mode, before the opening is finished. The remaining helpers flatten rows into one
 * string for a single comparison.
 */
#pragma once

#include "contacts/ContainerObj.h"
#include "groups/FilterModel.h"

#include <gtest/gtest.h>

#include <QStringList>

// Lets Google Test print a QString as quoted text; inline, so several test files can include the
// header without clashing at link time.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace selection_test {

// Leaving out cards, or passing a negative number, sets both counts to members. Team is given 2
// and 3, and Club 4 and 0, so that a mix-up of the two counts shows; an explicit 0 is kept.
inline GroupObj group(const QString &id, const QString &name, qint64 members, qint64 cards = -1)
{
    GroupObj g;
    g.setGroupId(id);
    g.setGroupName(name);
    g.setNumberOfMembers(members);
    g.setNumberOfIndiMembers(cards < 0 ? members : cards);
    return g;
}

inline ContainerObj container(const QString &id, const QString &name, qint64 type, bool grouping,
                              const QList<GroupObj> &groups)
{
    ContainerObj c;
    c.setContainerId(id);
    c.setName(name);
    c.setSourceType(type);
    c.setSsGrouping(grouping);
    c.setArrayGroups(groups);
    return c;
}

// The containers model as the store gives it (store order, not display
// order): a CardDAV source, a hidden one, an Exchange source without
// groups, the local address book, and the own groups last.
inline QList<ContainerObj> containers()
{
    return {
        container(QStringLiteral("work"), QStringLiteral("Work"), 3, true,
                  {group(QStringLiteral("team"), QStringLiteral("Team"), 2, 3)}),
        container(QStringLiteral("hid"), QStringLiteral("Hidden"), 1, true,
                  {group(QStringLiteral("secret"), QStringLiteral("Secret"), 1)}),
        container(QStringLiteral("exch"), QStringLiteral("Exchange"), 2, false, {}),
        container(QStringLiteral("default"), QStringLiteral("Contacts"), 1, true,
                  {group(QStringLiteral("coll"), QStringLiteral("Colleagues"), 1),
                   group(QStringLiteral("friends"), QStringLiteral("Friends"), 3)}),
        container(ContainerObj::vdContainerId, QStringLiteral("Vendaro"), ContainerObj::vdSourceType, true,
                  {group(QStringLiteral("vd991461"), QStringLiteral("Club"), 4, 0),
                   group(QStringLiteral("vd991462"), QStringLiteral("Choir"), 0, 0)}),
    };
}

// Each lookup marks its result: key k becomes "<k>", "L:k" or "F:k", so a test can see which one a
// text went through.
inline FilterModel::Environment environment()
{
    FilterModel::Environment env;
    env.storeAvailable = true;
    env.containers = containers();
    // The source "hid" stays in the containers and is named here, which leaves the hiding to the
    // model.
    env.hiddenSources = QStringLiteral("hid");
    // Seven contacts without a group in the local address book, none elsewhere.
    env.emptyCount = [](const QString &id) { return id == QLatin1String("default") ? 7 : 0; };
    env.localized = [](const QString &key) { return QStringLiteral("<%1>").arg(key); };
    env.textLabel = [](const QString &label) { return QStringLiteral("L:") + label; };
    env.exportFieldName = [](const QString &key) { return QStringLiteral("F:") + key; };
    return env;
}

// A model of the mode built over the environment, with the stored state
// given, as the dialog opens it.
inline FilterModel opened(qint64 mode, const QString &stored = QString(),
                          const FilterModel::Environment &env = environment())
{
    FilterModel model(mode);
    // The rows must exist before stored state can be applied to them.
    model.buildRows(env);
    // Modes 2 and 6 read the text as hidden ids, with combining and inverting off. In a mode
    // without a branch here, stored has no effect.
    if (mode == 2 || mode == 6)
        model.setStoredSettings(stored, QString(), 0, false);
    else if (mode == 3)
        model.setStoredMailingGroups(stored);
    else if (mode == 5)
        model.setStoredMailingLabels(stored, env);
    // Comes last in every mode, also when no stored state was applied.
    model.finishOpening();
    return model;
}

// "name" of every row of every source, sources separated by "|".
inline QString sourceRows(const FilterModel &model)
{
    QStringList sources;
    for (const FilterSourceObj &source : model.arraySourceObjects) {
        QStringList rows;
        for (const FilterSourceObj::Row &row : source.arrayGroups())
            rows.append(row->nameGroup());
        // The source id goes in front, as in "exch:" for a source without rows, so an empty source
        // still shows.
        sources.append(source.containerId() + QLatin1Char(':') + rows.join(QLatin1Char(',')));
    }
    return sources.join(QLatin1Char('|'));
}

// Joins the labels with commas; an empty list gives an empty string.
inline QString labels(const QList<LabelObj> &rows)
{
    QStringList out;
    for (const LabelObj &row : rows)
        out.append(row.label());
    return out.join(QLatin1Char(','));
}

} // namespace selection_test
