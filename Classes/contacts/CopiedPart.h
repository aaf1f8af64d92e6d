#pragma once

#include <memory>

// A part of a value made on its first write; until then it reads as a
// default-constructed one. Copies are deep, so the value stays a value.
template <typename Part>
class CopiedPart
{
public:
    CopiedPart() = default;
    CopiedPart(const CopiedPart &other)
        : m_part(other.m_part ? std::make_unique<Part>(*other.m_part) : nullptr)
    {
    }
    CopiedPart &operator=(const CopiedPart &other)
    {
        if (this != &other)
            m_part = other.m_part ? std::make_unique<Part>(*other.m_part) : nullptr;
        return *this;
    }
    CopiedPart(CopiedPart &&) noexcept = default;
    CopiedPart &operator=(CopiedPart &&) noexcept = default;
    ~CopiedPart() = default;

    bool isMade() const { return m_part != nullptr; }
    const Part &get() const
    {
        static const Part unmade;
        return m_part ? *m_part : unmade;
    }
    Part &edit()
    {
        if (!m_part)
            m_part = std::make_unique<Part>();
        return *m_part;
    }
    // An unmade part equals a made one that holds default values.
    bool operator==(const CopiedPart &other) const { return get() == other.get(); }

private:
    std::unique_ptr<Part> m_part;
};
