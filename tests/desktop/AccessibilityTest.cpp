// Screen readers reach every custom-painted control: role and name through Qt's
// accessibility interfaces, a button's caption or, for a glyph, its hint.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <gtest/gtest.h>

#include "controls/button/Lumo.Button.h"
#include "controls/icons/Lumo.StandardIcons.h"
#include "platform/TitleBarPanel.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/ViewerWidgets.h"

using namespace current;

namespace {

// Gets the interface through which Qt's bridge would show the object to a screen reader. Qt's
// cache owns the result and drops it with the object, so callers neither delete it nor keep it
// past the object's life.
QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // An ASSERT here would not compile, because it returns void from the function; callers
    // therefore repeat the null check with ASSERT_NE before using the result.
    EXPECT_NE(iface, nullptr);
    return iface;
}

// One row of the naming table: the state given to a button and the name a screen reader must then
// read out.
struct ButtonCase {
    const char *label;
    QString caption;
    bool showCaption;
    QString hint;
    QString expectedName;
};

TEST(ButtonAccessible, NamedByCaptionOrByHintForGlyphs)
{
    // The symbol rows cover different encodings: U+1F31F and U+1F310 take two UTF-16 units each,
    // U+263D is followed by the variation selector U+FE0E, and U+E8C8 and U+E713 lie in the
    // private use area. A test of the first unit alone against one range would miss some of them.
    const ButtonCase cases[] = {
        {"plain caption", "Save", true, "", "Save"},
        {"caption beats hint", "Reload", true, "Reload Image", "Reload"},
        {"emoji star", QString::fromUtf16(u"\U0001F31F"), true, "Add to favorites", "Add to favorites"},
        {"moon symbol", QString::fromUtf16(u"\u263D\uFE0E"), true, "Toggle dark theme", "Toggle dark theme"},
        {"globe emoji", QString::fromUtf16(u"\U0001F310"), true, "Open image in browser", "Open image in browser"},
        {"icon-font copy", QString::fromUtf16(u"\uE8C8"), true, "Copy Url", "Copy Url"},
        {"icon-font settings", QString::fromUtf16(u"\uE713"), true, "Settings", "Settings"},
        {"empty caption (back)", "", false, "Previous", "Previous"},
        {"hidden caption (next)", "Click me", false, "Next", "Next"},
    };
    for (const ButtonCase &c : cases) {
        SCOPED_TRACE(c.label);
        // A new button for each row, so no caption or hint carries over from the row before.
        lumo::CButton button;
        button.SetText(c.caption);
        button.SetShowCaption(c.showCaption);
        button.setToolTip(c.hint);
        QAccessibleInterface *iface = Accessible(&button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), c.expectedName);
    }
}

// The interface is fetched once, before the changes, so the name has to be worked out at each
// query and not stored when the interface is made.
TEST(ButtonAccessible, ExplicitNameWinsAndFollowsCaptionChanges)
{
    lumo::CButton button;
    button.SetText("Save");
    QAccessibleInterface *iface = Accessible(&button);
    ASSERT_NE(iface, nullptr);
    button.SetText("Save as");
    EXPECT_EQ(iface->text(QAccessible::Name), "Save as");
    button.setAccessibleName("Store the picture");
    EXPECT_EQ(iface->text(QAccessible::Name), "Store the picture");
}

TEST(ButtonAccessible, PressActionClicksOnlyWhenEnabled)
{
    lumo::CButton button;
    int clicks = 0;
    button.OnClick = [&clicks](lumo::TButtonBase *) { ++clicks; };
    QAccessibleInterface *iface = Accessible(&button);
    ASSERT_NE(iface, nullptr);
    // The same action interface serves both halves of the test, so the list of actions must follow
    // the enabled state at the time of the call.
    QAccessibleActionInterface *actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    button.setEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // A client may still hold the action from an earlier listing; calling it on the disabled
    // button must leave the count at 1.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST(IconAccessible, GraphicNamedBySymbolOrHint)
{
    lumo::CStandardIcon icon;
    icon.SetIcon(lumo::ciconError);
    QAccessibleInterface *iface = Accessible(&icon);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->text(QAccessible::Name), "Error");
    icon.SetIcon(lumo::ciconStar);
    EXPECT_EQ(iface->text(QAccessible::Name), "Star");
    // Unlike a button's readable caption, which beats its hint, the icon's symbol name gives way
    // to the hint.
    icon.setToolTip("Favorite");
    EXPECT_EQ(iface->text(QAccessible::Name), "Favorite");
}

TEST(PictureViewAccessible, GraphicSaysWhetherItShowsAPicture)
{
    // Declared before the view, so it is destroyed after the view that is given its address.
    glim::TImageCollection pictures;
    glim::TPictureView view;
    QAccessibleInterface *iface = Accessible(&view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    // No collection is set yet, and the name must still say something.
    EXPECT_EQ(iface->text(QAccessible::Name), "No picture");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    pictures.Add("shot", image);
    view.SetImageCollection(&pictures);
    view.SetImageIndex(0);
    ASSERT_NE(view.CurrentImage(), nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Picture");
}

TEST(TitleBarAccessible, TitleBarNamedByItsCaptionWithANamedCloseButton)
{
    QWidget window;
    plat::TTitleBarPanel bar(&window);
    bar.Caption()->setText("Confirm");
    QAccessibleInterface *iface = Accessible(&bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::TitleBar);
    EXPECT_EQ(iface->text(QAccessible::Name), "Confirm");
    // The close button is queried as an object of its own, with its own role and name.
    QAccessibleInterface *close = Accessible(bar.CloseButton());
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name), "Close");
}

// The real main window: no button is left without a name.
using MainWindowAccessible = ViewerTest;

TEST_F(MainWindowAccessible, EveryButtonHasARoleAndAName)
{
    TForm1 &form = Open();
    const QList<lumo::CButton *> buttons = form.findChildren<lumo::CButton *>();
    // Without this, an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(buttons.isEmpty());
    for (lumo::CButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        QAccessibleInterface *iface = Accessible(button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        // Trimmed, so a name made only of spaces counts as missing.
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty());
    }
    // Both are looked up by object name, which must stay in step with the names set in the window.
    EXPECT_EQ(Accessible(form.findChild<QWidget *>("FavBT"))->text(QAccessible::Name), "Add to favorites");
    EXPECT_EQ(Accessible(form.findChild<QWidget *>("Back"))->text(QAccessible::Name), "Previous");
}

} // namespace
