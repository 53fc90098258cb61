#pragma once
// Dialog keys: Enter clicks a Default button and Escape a Cancel button of the
// window the key is typed in, whichever control has the focus. One filter on the
// application watches the keys; buttons are asked in creation order.
#include <QObject>
#include <vector>

namespace lumo {

class CButton;

class CButtonDialogKeys : public QObject {
    Q_OBJECT
public:
    static void Register(CButton *button);
    static void Unregister(CButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static CButtonDialogKeys &Instance();
    std::vector<CButton *> buttons_; // creation order
    bool installed_ = false;
};

} // namespace lumo
