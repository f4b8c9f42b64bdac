// The text dialog: the chooser inside it, the label and the text box, the box following each
// choice and taking the focus, and the text and font it hands back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>

#include <QPlainTextEdit>
#include <string_view>

#include "app/QtFontPort.h"
#include "dialogs/CFontDlgKv.h"

TEST(FontDlgKv, ChooserLabelAndTextBoxInOneDialog) {
    CFontDlgKv dlg;
    EXPECT_FALSE(dlg.FontChooser()->isWindow());
    EXPECT_EQ(dlg.FontChooser()->parentWidget(), &dlg);
    EXPECT_EQ(dlg.TextLabel()->text(), QStringLiteral("Texte à insérer :"));
    EXPECT_TRUE(dlg.TextBox()->toPlainText().isEmpty());
    dlg.show();
    QApplication::processEvents();
    EXPECT_LT(dlg.TextLabel()->geometry().bottom(), dlg.TextBox()->geometry().top());
    EXPECT_LT(dlg.FontChooser()->geometry().bottom(), dlg.TextLabel()->geometry().top());
}

TEST(FontDlgKv, TextBoxFollowsEachChoiceAndTakesTheFocus) {
    CFontDlgKv dlg;
    dlg.show();
    dlg.activateWindow();
    QApplication::processEvents();
    const QFont chosen("DejaVu Serif", 20);
    dlg.FontChooser()->setCurrentFont(chosen);
    QApplication::processEvents();
    EXPECT_EQ(dlg.TextBox()->font().family(), dlg.GetCurrentFont().family());
    EXPECT_EQ(dlg.TextBox()->font().pointSize(), 20);
    EXPECT_TRUE(dlg.TextBox()->hasFocus());
}

TEST(FontDlgKv, OkHandsBackTheTextAndTheChoice) {
    CFontDlgKv dlg;
    QFont chosen("DejaVu Sans");
    chosen.setPointSize(12);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    dlg.FontChooser()->setCurrentFont(chosen);
    dlg.TextBox()->setPlainText(QStringLiteral("ligne 1\nligne & 2"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const CFontChoice c = FontChoiceFromQt(dlg.GetCurrentFont(), dlg.GetText());
    EXPECT_EQ(c.nPointSize, 120);
    EXPECT_EQ(c.nWeight, 700);
    EXPECT_TRUE(c.bItalic);
    EXPECT_TRUE(c.bUnderline);
    EXPECT_TRUE(c.bStrikeOut);
    EXPECT_EQ(c.strFaceName, dlg.GetCurrentFont().family().toStdString());
    EXPECT_EQ(c.strText, "ligne 1\r\nligne & 2");
}

TEST(FontDlgKv, EachDialogStartsEmpty) {
    {
        CFontDlgKv first;
        first.TextBox()->setPlainText("typed");
        first.accept();
    }
    CFontDlgKv second;
    EXPECT_TRUE(second.TextBox()->toPlainText().isEmpty());
    EXPECT_TRUE(second.GetText().isEmpty());
    // The default choice is the desktop's font, whatever the first entries of the lists are.
    EXPECT_EQ(second.GetCurrentFont().family(), QApplication::font().family());
    EXPECT_EQ(second.GetCurrentFont().pointSize(), QApplication::font().pointSize());
    EXPECT_EQ(second.TextBox()->font().family(), QApplication::font().family());
}

TEST(FontDlgKv, PointSizesAreTenthsOfAPoint) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(10.5);
    EXPECT_EQ(FontChoiceFromQt(font, QString()).nPointSize, 105);
    EXPECT_EQ(FontChoiceFromQt(font, QString()).nWeight, 400);
}

// Picking a face in the list gives its upright style of normal weight and width, whatever style
// was chosen before and whichever style the face lists first.
TEST(FontDlgKv, PickingAFaceSelectsItsRegularStyle) {
    CFontDlgKv dlg;
    dlg.show();
    QApplication::processEvents();
    const QList<QListView*> lists = dlg.FontChooser()->findChildren<QListView*>();
    ASSERT_GE(lists.size(), 2);
    QListView* faces = lists.front();
    int nChecked = 0;
    for (const char* family : {"DejaVu Serif", "DejaVu Sans", "DejaVu Sans Mono"}) {
        const QStringList styles = QFontDatabase::styles(QString::fromLatin1(family));
        if (styles.size() < 2)
            continue;  // one style only: nothing to pick wrongly
        // Start from a slanted style of another face, as a user might have left it.
        QFont slanted(QString::fromLatin1(std::string_view(family) == "DejaVu Sans Mono"
                                              ? "DejaVu Serif"
                                              : "DejaVu Sans Mono"),
                      14);
        slanted.setItalic(true);
        dlg.FontChooser()->setCurrentFont(slanted);
        QApplication::processEvents();
        const QModelIndexList found =
            faces->model()->match(faces->model()->index(0, 0), Qt::DisplayRole,
                                  QString::fromLatin1(family), 1, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        // A click on the face, as the user picks it.
        faces->scrollTo(found.front());
        const QPoint at = faces->visualRect(found.front()).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, faces->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(faces->viewport(), &click);
        }
        QApplication::processEvents();
        const QFont f = dlg.GetCurrentFont();
        EXPECT_EQ(f.family(), family);
        EXPECT_EQ(f.styleName(), RegularStyleOf(QString::fromLatin1(family)));
        EXPECT_FALSE(QFontDatabase::italic(family, f.styleName())) << f.styleName().toStdString();
        EXPECT_EQ(QFontDatabase::weight(family, f.styleName()), QFont::Normal) << family;
        EXPECT_FALSE(f.styleName().contains("Condensed")) << f.styleName().toStdString();
        EXPECT_EQ(dlg.TextBox()->font().styleName(), f.styleName());
        ++nChecked;
    }
    EXPECT_GT(nChecked, 0) << "no face with several styles is installed";
}
