// "Onion skin options" on the offscreen platform: what it shows at first, its choices taken on
// OK only, "Defaults", and the choices kept in the settings store from one run to the next.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "app/OnionSkinSettings.h"
#include "app/QtViewDialogs.h"
#include "dialogs/COnionSkinDlg.h"
#include "dialogs/DialogScript.h"

namespace {

// The id must be that of a check box in the dialog; the result of the lookup is used unchecked.
bool Checked(QDialog& dlg, int nID) {
    return DialogControl<QCheckBox>(dlg, nID)->isChecked();
}

// The colour a swatch button shows, read from its icon's pixels.
QColor Swatch(QDialog& dlg, int nID) {
    // A single pixel, (2, 2), stands for the whole swatch. The button needs an icon at least three
    // pixels each way, or there is no such pixel to read.
    const QPushButton* pButton = DialogControl<QPushButton>(dlg, nID);
    return pButton->icon().pixmap(pButton->iconSize()).toImage().pixelColor(2, 2);
}

}  // namespace

TEST(OnionSkinDlg, ShowsTheTintsAndNoOptionsByDefault) {
    COnionSkinDlg dlg;
    DialogScript script(
        {[](QDialog& d) {
             EXPECT_EQ(d.windowTitle(), "Onion skin options");
             // These tints are what the dialog shows for colours that are not set; the options
             // themselves hold none of them.
             EXPECT_EQ(Swatch(d, COnionSkinDlg::IDC_PREV_COLOUR), QColor(154, 154, 205));
             EXPECT_EQ(Swatch(d, COnionSkinDlg::IDC_NEXT_COLOUR), QColor(205, 154, 154));
             EXPECT_EQ(Swatch(d, COnionSkinDlg::IDC_FIXED_COLOUR), QColor(154, 205, 154));
             EXPECT_FALSE(Checked(d, COnionSkinDlg::IDC_FADE));
             EXPECT_FALSE(Checked(d, COnionSkinDlg::IDC_LOOP));
             EXPECT_FALSE(Checked(d, COnionSkinDlg::IDC_ON_BLACK));
         },
         ClickControl(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_options, COnionOptions{});  // nothing chosen: the tints stay unset
}

TEST(OnionSkinDlg, ChoicesTakenOnOkOnlyAndDefaultsUndoThem) {
    COnionSkinDlg dlg;
    QStringList asked;
    // Takes the place of the colour dialog and answers at once, so no second modal dialog comes up
    // to take the script's next step. It notes the colour and title it was offered.
    dlg.m_chooseColour = [&](const QColor& initial, const QString& strTitle) {
        asked << strTitle + " " + initial.name();
        return std::optional<QColor>(QColor(10, 20, 30));
    };
    // The two boxes are toggled, not set, so the same steps give the same result only from the
    // same start. Had the cancelled round been kept, the second would switch both off again.
    const auto choose = [&] {
        return std::vector<DialogScript::Step>{ClickControl(COnionSkinDlg::IDC_NEXT_COLOUR),
                                               ClickControl(COnionSkinDlg::IDC_FADE),
                                               ClickControl(COnionSkinDlg::IDC_ON_BLACK)};
    };
    {
        std::vector<DialogScript::Step> steps = choose();
        steps.push_back(ClickControl(IDCANCEL));
        DialogScript script(steps);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_options, COnionOptions{});
    }
    {
        std::vector<DialogScript::Step> steps = choose();
        // Looks at the swatch while the dialog is still open: the chosen colour shows there before
        // OK stores it.
        steps.push_back([](QDialog& d) {
            EXPECT_EQ(Swatch(d, COnionSkinDlg::IDC_NEXT_COLOUR), QColor(10, 20, 30));
        });
        steps.push_back(ClickControl(IDOK));
        DialogScript script(steps);
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // Both rounds were offered the default tint, 205, 154, 154 or #cd9a9a. Had Cancel kept the
    // first choice, the second entry would end in #0a141e, which is 10, 20, 30.
    EXPECT_EQ(asked, (QStringList{"Frames after #cd9a9a", "Frames after #cd9a9a"}));
    // Only what was clicked differs from the defaults; the other two colours remain unset.
    COnionOptions expected;
    expected.crNext = RGB(10, 20, 30);
    expected.bFade = true;
    expected.bOnBlack = true;
    EXPECT_EQ(dlg.m_options, expected);

    // Opens on the choices just taken, so that "Defaults" has something to undo.
    DialogScript again({[](QDialog& d) {
                            EXPECT_TRUE(Checked(d, COnionSkinDlg::IDC_FADE));
                            EXPECT_FALSE(Checked(d, COnionSkinDlg::IDC_LOOP));
                            EXPECT_TRUE(Checked(d, COnionSkinDlg::IDC_ON_BLACK));
                        },
                        ClickControl(COnionSkinDlg::IDC_DEFAULTS),
                        [](QDialog& d) {
                            EXPECT_FALSE(Checked(d, COnionSkinDlg::IDC_FADE));
                            EXPECT_EQ(Swatch(d, COnionSkinDlg::IDC_NEXT_COLOUR),
                                      QColor(205, 154, 154));
                        },
                        ClickControl(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // "Defaults" makes the colour unset again. Storing the tint that the swatch shows would look
    // the same in the dialog but fail this comparison.
    EXPECT_EQ(dlg.m_options, COnionOptions{});
}

TEST(OnionSkinSettings, ChoicesRoundTripThroughTheStore) {
    QTemporaryDir dir;
    // The store lives in a temporary directory, declared first so that it outlasts the QSettings
    // writing to it.
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    COnionOptions read;
    ReadOnionSkinSettings(settings, read);
    EXPECT_EQ(read, COnionOptions{});  // an empty store: the defaults

    // OK in the shell's dialog writes the store; the next run reads back the same options.
    CQtViewDialogs dialogs;
    dialogs.SetSettings(&settings);
    COnionOptions options;
    // Set by the caller and not touched in the dialog, so it has to pass through OK and into the
    // store unchanged.
    options.crPrev = RGB(1, 2, 3);  // a colour chosen earlier
    DialogScript script({ClickControl(COnionSkinDlg::IDC_LOOP),
                         ClickControl(COnionSkinDlg::IDC_ON_BLACK), ClickControl(IDOK)});
    EXPECT_TRUE(dialogs.DoOnionSkinDlg(options, 0.2));
    EXPECT_EQ(settings.value("OnionSkin/PreviousColour").toString(), "#010203");
    // A colour that is not set gets no key, which is how reading tells it from a chosen one.
    EXPECT_FALSE(settings.contains("OnionSkin/NextColour"));
    ReadOnionSkinSettings(settings, read);
    // Reading fills in the colour and both boxes; before it, this object held only the defaults
    // from the empty store.
    EXPECT_EQ(read, options);
    EXPECT_TRUE(read.bLoop && read.bOnBlack && !read.bFade);

    // Defaults written take the chosen colour out again; a value this never writes is ignored.
    WriteOnionSkinSettings(settings, COnionOptions{});
    // The old key has to be removed, not just skipped, or the next run would bring back #010203.
    EXPECT_FALSE(settings.contains("OnionSkin/PreviousColour"));
    // QColor would accept this name, but colours are written as # and six hex digits, and reading
    // leaves anything else unset.
    settings.setValue("OnionSkin/NextColour", "red");
    COnionOptions fresh;
    ReadOnionSkinSettings(settings, fresh);
    EXPECT_EQ(fresh, COnionOptions{});
}
