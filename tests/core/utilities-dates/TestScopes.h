/*
 * Switches Qt's default locale and the translation of "lang" while an object lives, then restores
 * the earlier locale and removes the translator. It needs a QCoreApplication, and nested objects
 * must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "ZoneScope.h"

// Runs a check as if the program were localised: the current locale and the
// localisation's "lang" text.
class LocalisationScope
{
public:
    LocalisationScope(const char *locale, const QString &language)
        : m_oldLocale(QLocale())
        , m_translator(language)
    {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        QCoreApplication::installTranslator(&m_translator);
    }
    ~LocalisationScope()
    {
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(m_oldLocale);
    }

private:
    class LanguageTranslator : public QTranslator
    {
    public:
        explicit LanguageTranslator(const QString &language) : m_language(language) {}
        // A QTranslator without a loaded file calls itself empty, and installTranslator then
        // returns false and sends no language change.
        bool isEmpty() const override { return false; }
        QString translate(const char *, const char *sourceText, const char *, int) const override
        {
            // A null text tells Qt to go on to the next translator, so other texts keep their
            // usual translation.
            return qstrcmp(sourceText, "lang") == 0 ? m_language : QString();
        }

    private:
        QString m_language;
    };

    QLocale m_oldLocale;
    LanguageTranslator m_translator;
};
