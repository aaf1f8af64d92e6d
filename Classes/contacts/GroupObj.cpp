#include "contacts/GroupObj.h"

#include <algorithm>

bool GroupObj::hasMember(const QString &personId) const
{
    // QString's operator< compares UTF-16 code units, the order the member
    // lists are kept in.
    return std::binary_search(m_arrayMembers.cbegin(), m_arrayMembers.cend(), personId);
}
