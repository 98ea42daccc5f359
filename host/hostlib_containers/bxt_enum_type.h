// BXT_ENUM_TYPE: the base of typed enum values that host interfaces fill in (an atom parameter
// read writes its int value into one). A value starts at 0. BXT_DECLARE_ENUM_TYPE(NAME) declares
// a typed subclass of that name.
#pragma once

class BXT_ENUM_TYPE {
public:
    BXT_ENUM_TYPE() = default;
    explicit BXT_ENUM_TYPE(int value) : m_value(value) {}

    // The current value.
    int get_value() const { return m_value; }
    // Replaces the value.
    void set_value(int value) { m_value = value; }

protected:
    int m_value = 0; // the enum's value as an int
};

#define BXT_DECLARE_ENUM_TYPE(NAME)                                                                \
    class NAME : public BXT_ENUM_TYPE {                                                            \
    public:                                                                                        \
        NAME() = default;                                                                          \
        explicit NAME(int value) : BXT_ENUM_TYPE(value) {}                                         \
    }
