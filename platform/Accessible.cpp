/*
 * Keeps one set of traits per widget class name and serves them to Qt through an accessibility
 * factory. RegisterAccessible fills the table; when Qt asks about an object, Factory looks up the
 * class name and wraps the widget in an interface sharing those traits.
 */
#include "platform/Accessible.h"

#include <QAccessibleWidget>
#include <QHash>

#include <memory>

namespace plat {
namespace {

using TraitsTable = QHash<QString, std::shared_ptr<const TAccessibleTraits>>;

TraitsTable &Registered()
{
    static TraitsTable table;
    return table;
}

class TRegisteredAccessible : public QAccessibleWidget {
public:
    TRegisteredAccessible(QWidget *widget, std::shared_ptr<const TAccessibleTraits> traits)
        : QAccessibleWidget(widget, traits->role), traits_(std::move(traits))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        // The fallback name is computed at each query, so it follows the widget's current state.
        if (t == QAccessible::Name && value.isEmpty() && traits_->name)
            value = traits_->name(*widget());
        return value;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // A disabled widget does not offer the press; doAction checks again, as the state may have
        // changed since the listing.
        if (traits_->press && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && traits_->press && widget()->isEnabled())
            traits_->press(*widget());
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::shared_ptr<const TAccessibleTraits> traits_;
};

QAccessibleInterface *Factory(const QString &className, QObject *object)
{
    const auto found = Registered().constFind(className);
    // Null lets Qt go on to a base class name or another factory.
    if (found == Registered().constEnd() || !object || !object->isWidgetType())
        return nullptr;
    return new TRegisteredAccessible(static_cast<QWidget *>(object), *found);
}

} // namespace

void RegisterAccessible(const char *className, TAccessibleTraits traits)
{
    // The static's initialiser installs the factory once, however often classes register.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    Q_UNUSED(installed);
    const QString key = QString::fromLatin1(className);
    if (!Registered().contains(key))
        Registered().insert(key, std::make_shared<const TAccessibleTraits>(std::move(traits)));
}

bool IsSpeakableCaption(const QString &caption)
{
    for (const QChar c : caption) {
        // Tested per UTF-16 unit, so an emoji's surrogates don't count; "+ 5" passes by its digit,
        // an empty caption fails.
        if (c.isLetterOrNumber() && c.category() != QChar::Other_PrivateUse)
            return true;
    }
    return false;
}

} // namespace plat
