#pragma once

#include <QValidator>

// Lets into a text field only text that reads completely as one whole
// number: empty, or an optional sign and digits with white space around them
// ("", "42", "-7", " 42 "); "4a", "-" and "4.5" are refused. It proposes no
// replacement text.
class SCNumbersOnly : public QValidator
{
    Q_OBJECT
public:
    explicit SCNumbersOnly(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    static bool isPartialStringValid(const QString &text);
};
