#pragma once
// Base of the button's option objects: a persistent value object that knows the
// object holding it. The owner link is non-owning and clears itself when the
// owner goes away, so an object shared with other holders stays safe to use.
#include <QObject>
#include <QPointer>

namespace lumo {

class TMPersistent {
public:
    explicit TMPersistent(QObject *AOwner = nullptr) : FOwner(AOwner) {}
    virtual ~TMPersistent() = default;
    TMPersistent(const TMPersistent &) = delete;
    TMPersistent &operator=(const TMPersistent &) = delete;

    QObject *Owner() const { return FOwner.data(); }
    void SetOwner(QObject *AOwner) { FOwner = AOwner; }

private:
    QPointer<QObject> FOwner;
};

// Repaints the owner when it is a button; answers whether it was one. This is also
// the rule for saving the owner-dependent settings with a window layout.
bool PaintOwnerButton(const TMPersistent &option);

} // namespace lumo
