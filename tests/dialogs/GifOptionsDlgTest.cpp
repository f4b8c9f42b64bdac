// "Animated GIF options" on the offscreen platform: what it shows, what OK and Cancel give, the
// check of the number of plays, and the choices remembered in the settings store.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

#include "app/GifExportSettings.h"
#include "app/QtViewDialogs.h"
#include "dialogs/CGifOptionsDlg.h"
#include "dialogs/DialogScript.h"

namespace {

// Null when the control is not a T. The helpers below pass it on unchecked and the steps use it at
// once, so each id must belong to a control of the class named with it.
template <typename T>
T* Control(QDialog& dlg, int nID) {
    return qobject_cast<T*>(FindControl(&dlg, nID));
}
// These helpers look the control up at each call, so no pointer outlives the dialog of one
// DoModal. Their return type is deduced, which requires them to be defined before the tests that
// use them.
auto* Times(QDialog& d) {
    return Control<QLineEdit>(d, CGifOptionsDlg::IDC_TIMES);
}
auto* Forever(QDialog& d) {
    return Control<QRadioButton>(d, CGifOptionsDlg::IDC_PLAY_FOREVER);
}
auto* PlayTimes(QDialog& d) {
    return Control<QRadioButton>(d, CGifOptionsDlg::IDC_PLAY_TIMES);
}
auto* Optimise(QDialog& d) {
    return Control<QCheckBox>(d, CGifOptionsDlg::IDC_OPTIMIZE);
}
auto* Scale(QDialog& d) {
    return Control<QLineEdit>(d, CGifOptionsDlg::IDC_SCALE);
}
// Casts to QPushButton, so it serves OK and Cancel only; the radio buttons are clicked through
// their own helpers.
DialogScript::Step Click(int nID) {
    return [=](QDialog& d) { Control<QPushButton>(d, nID)->click(); };
}

TEST(GifOptionsDlg, ShowsTheOptionsAndOkKeepsThem) {
    CGifOptionsDlg dlg;
    dlg.m_options.optimize = GifOptimize::Yes;
    // The number in the field is kept apart from the plays in the options. With nPlays at its
    // default the dialog selects "forever", yet the disabled field still shows this 5.
    dlg.m_nTimes = 5;
    DialogScript script({[](QDialog& d) {
                             EXPECT_EQ(d.windowTitle(), "Animated GIF options");
                             EXPECT_TRUE(Forever(d)->isChecked());
                             EXPECT_FALSE(Times(d)->isEnabled());
                             EXPECT_EQ(Times(d)->text(), "5");
                             EXPECT_TRUE(Optimise(d)->isChecked());
                             EXPECT_EQ(Optimise(d)->text(), "Optimise");
                             EXPECT_EQ(Scale(d)->text(), "1");
                         },
                         Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    // Zero plays means forever: the 5 in the disabled field does not become the number of plays,
    // but is still kept in m_nTimes.
    EXPECT_EQ(dlg.m_options.nPlays, 0);
    EXPECT_EQ(dlg.m_options.optimize, GifOptimize::Yes);
    EXPECT_EQ(dlg.m_nTimes, 5);
}

TEST(GifOptionsDlg, PlaysAreCheckedFromOneTo65536) {
    CGifOptionsDlg dlg;
    // Choosing a number of plays enables the field, and only then is it tested. 0 and 65537 lie
    // one past each end of the range and are refused; 3 closes the dialog.
    DialogScript script({[](QDialog& d) {
                             PlayTimes(d)->click();
                             EXPECT_TRUE(Times(d)->isEnabled());
                             Times(d)->setText("0");
                         },
                         Click(IDOK),
                         [](QDialog& d) {
                             // After a refusal the focus is back in the field at fault, ready for
                             // a new value.
                             EXPECT_EQ(d.focusWidget(), Times(d));
                             Times(d)->setText("65537");
                         },
                         Click(IDOK),
                         [](QDialog& d) {
                             Times(d)->setText("3");
                             Optimise(d)->setChecked(false);
                         },
                         Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 1 and 65536.");
    // With a number of plays chosen, OK stores it twice: as the plays of the export and as the
    // number the field shows next time.
    EXPECT_EQ(dlg.m_options.nPlays, 3);
    EXPECT_EQ(dlg.m_options.optimize, GifOptimize::No);
    EXPECT_EQ(dlg.m_nTimes, 3);
}

TEST(GifOptionsDlg, TheScaleIsCheckedFromOneToEight) {
    CGifOptionsDlg dlg;
    // Playing forever is left selected, so both messages come from the scale: 9 and 0 are refused,
    // then 8, the upper limit, is taken.
    DialogScript script({[](QDialog& d) { Scale(d)->setText("9"); }, Click(IDOK),
                         [](QDialog& d) {
                             EXPECT_EQ(d.focusWidget(), Scale(d));
                             Scale(d)->setText("0");
                         },
                         Click(IDOK), [](QDialog& d) { Scale(d)->setText("8"); }, Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 1 and 8.");
    EXPECT_EQ(dlg.m_options.nScale, 8);
}

TEST(GifOptionsDlg, CancelChangesNothing) {
    CGifOptionsDlg dlg;
    // A number of plays other than zero selects the second radio button and fills the field by
    // itself, without m_nTimes being set.
    dlg.m_options.nPlays = 4;
    DialogScript script({[](QDialog& d) {
                             EXPECT_TRUE(PlayTimes(d)->isChecked());
                             EXPECT_EQ(Times(d)->text(), "4");
                             Forever(d)->click();
                         },
                         Click(IDCANCEL)});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Forever was selected when Cancel was pressed, so a leaked choice would give 0 here.
    EXPECT_EQ(dlg.m_options.nPlays, 4);
}

TEST(GifExportSettings, TheLastChoicesComeBackAndBadValuesAreIgnored) {
    QTemporaryDir dir;
    // An INI file in a temporary directory keeps the test away from the user's own settings. The
    // directory is declared first so that it is destroyed last, after QSettings has written out
    // its values.
    QSettings settings(dir.filePath("gif.ini"), QSettings::IniFormat);
    CQtViewDialogs dialogs;
    dialogs.SetSettings(&settings);
    GifExportOptions options;
    options.optimize = GifOptimize::Yes;
    {
        DialogScript script({[](QDialog& d) {
                                 PlayTimes(d)->click();
                                 Times(d)->setText("7");
                                 Optimise(d)->setChecked(false);
                                 Scale(d)->setText("3");
                             },
                             Click(IDOK)});
        // OK does two things, both checked below: it fills the caller's options and writes the
        // store.
        EXPECT_TRUE(dialogs.DoGifOptionsDlg(options));
    }
    EXPECT_EQ(options.nPlays, 7);
    EXPECT_EQ(options.nScale, 3);
    EXPECT_EQ(settings.value("GifExport/Scale").toInt(), 3);
    EXPECT_EQ(settings.value("GifExport/Plays").toInt(), 7);
    // The next export starts from them, whatever the editor's defaults; Cancel keeps them.
    GifExportOptions next;
    // Set against the stored choice on purpose: the dialog must show the box unchecked, so the
    // store wins over the options passed in.
    next.optimize = GifOptimize::Yes;
    {
        DialogScript script({[](QDialog& d) {
                                 EXPECT_TRUE(PlayTimes(d)->isChecked());
                                 EXPECT_EQ(Times(d)->text(), "7");
                                 EXPECT_FALSE(Optimise(d)->isChecked());
                                 EXPECT_EQ(Scale(d)->text(), "3");
                                 Forever(d)->click();
                             },
                             Click(IDCANCEL)});
        EXPECT_FALSE(dialogs.DoGifOptionsDlg(next));
    }
    // Forever would have been stored as 0; the 7 shows that Cancel writes nothing.
    EXPECT_EQ(settings.value("GifExport/Plays").toInt(), 7);

    // One value below the ranges, one above them and one that is not a number. Zero is not among
    // them, as it is a valid number of plays, meaning forever.
    for (const char* bad : {"-1", "65537", "many"}) {
        settings.setValue("GifExport/Plays", bad);
        settings.setValue("GifExport/Times", bad);
        settings.setValue("GifExport/Scale", bad);
        GifExportOptions o;
        o.nPlays = 2;
        o.nScale = 2;
        int nTimes = 9;
        // A bad value leaves its variable as it was, so the caller must set all of them
        // beforehand. The 2, 2 and 9 are there to be recognised afterwards.
        ReadGifExportSettings(settings, o, nTimes);
        EXPECT_EQ(o.nPlays, 2) << bad;
        EXPECT_EQ(o.nScale, 2) << bad;
        EXPECT_EQ(nTimes, 9) << bad;
    }
}

}  // namespace
