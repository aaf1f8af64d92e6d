#pragma once

#include <QtGlobal>

// Told which entry of the index strip the user touches or drags over.
class RegisterViewDelegate
{
public:
    virtual ~RegisterViewDelegate() = default;
    virtual void indexPressedForSection(qint64 section) = 0;
};
