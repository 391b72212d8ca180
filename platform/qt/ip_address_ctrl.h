#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

class QLineEdit;

namespace norvane::platform {

class OctetField;

// An IPv4 address control: four octet fields in one frame. Digits only; a
// third digit or a "." moves on to the next field, Backspace in an empty
// field (or at its start) moves back, a value over 255 becomes 255 with a
// tooltip saying so, a pasted dotted address fills all four fields, and Tab
// leaves the control. Values are host order (first octet most significant).
class CIPAddressCtrl : public QFrame {
public:
    static constexpr int kFieldCount = 4;

    explicit CIPAddressCtrl(QWidget* parent = nullptr);
    ~CIPAddressCtrl() override;

    // IPM_SETADDRESS: fills all four fields.
    void SetAddress(uint32_t value);
    // IPM_GETADDRESS: the number of fields that are not blank (4 when
    // complete); `value` gets the address with blank fields as 0.
    int GetAddress(uint32_t* value) const;
    // IPM_CLEARADDRESS: every field blank.
    void ClearAddress();
    // IPM_SETFOCUS: the caret into field `index` (0 to 3), its text selected.
    void SetFieldFocus(int index);

    // The field `index`, for accessibility and tests.
    QLineEdit* Field(int index) const;

    // Fills the fields from `text`: a dotted address from field 0, or digits
    // into the field `index`. False (nothing changed) for other text.
    bool Paste(int index, const QString& text);
    // Moves on from field `index`, or back; false at either end.
    bool MoveFocus(int index, int step);

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<OctetField*, kFieldCount> fields{};
    // Set while Tab or Shift+Tab leaves a field, so that the frame passes the
    // focus on instead of taking it back into a field.
    bool leavingByTab = false;
};

// The address control of the temporary address: whenever it gets the focus,
// the caret goes into its fourth field.
class COrgIPAddressCtrl : public CIPAddressCtrl {
public:
    using CIPAddressCtrl::CIPAddressCtrl;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace norvane::platform
