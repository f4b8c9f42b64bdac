/*
 * Shows prompts as modal boxes and returns once the user has answered.
 */
#include "app/QtPrompts.h"

#include <QMessageBox>

PromptAnswer CQtPrompts::ConfirmOkCancel(const std::string& strText,
                                         const std::string& strCaption) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(strCaption),
                    QString::fromStdString(strText), QMessageBox::Ok | QMessageBox::Cancel,
                    m_pParent);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the window counts as Cancel, so nothing but a press of Ok confirms. Enter
    // presses Ok, the default button.
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
}

void CQtPrompts::MessageBox(const std::string& strText, const std::string& strCaption) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(strCaption),
                    QString::fromStdString(strText), QMessageBox::Ok, m_pParent);
    box.exec();
}
