#pragma once

#include <QString>

// Why a store operation failed: a code for callers that branch on it and a
// translated message for the user.
struct StoreError
{
    enum class Code {
        None,
        AccessDenied,
        ContainerMissing,
        ReadOnly,
        GroupsNotSupported,
        ContactMissing,
        GroupMissing,
        NotInContainer,
        CardUnreadable,
        WriteFailed,
    };

    Code code = Code::None;
    QString message;

    bool isError() const { return code != Code::None; }
};
