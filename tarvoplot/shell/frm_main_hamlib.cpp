// Setup, Hamlib Rig...: choosing the radio of the "Hamlib" path.
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/hamlib_rig_dialog.h"

#include <QComboBox>

namespace tarvo {

void frmMain::mnuHamlibRig_Click() {
    QStringList speeds;
    for (int i = 0; i < Combo7->count(); ++i)
        speeds << Combo7->itemText(i);
    HamlibRigDialog dialog(HamlibRig, HamlibPort, speeds, Combo7->currentText(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.model() <= 0)
        return;
    HamlibRig = dialog.model();
    HamlibPort = dialog.port();
    const int speedItem = Combo7->findText(dialog.speed());
    if (speedItem >= 0)
        Combo7->setCurrentIndex(speedItem);
    else
        Combo7->setEditText(dialog.speed());
    // Choosing a Hamlib rig is choosing the path that drives it.
    Combo6->setCurrentIndex(Combo6->findText(QStringLiteral("Hamlib")));
    SaveSettings();
}

} // namespace tarvo
