// The controls of the main window, where the original layout put them (in twips).
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/parameter_list.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/lamp_images.h"
#include "tarvoplot/shell/port_list.h"
#include "tarvoplot/shell/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace tarvo {

namespace {

QFont arial(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

// Where each control lies in the window as designed; the layout moves it from there.
constexpr char DesignGeometryProperty[] = "designGeometry";

template <typename W> W *place(QWidget *parent, W *w, const char *name, QRect twips) {
    w->setParent(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twips);
    w->setProperty(DesignGeometryProperty, twips);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect r, double points) {
    auto *l = place(parent, new QLabel(caption), name, r);
    l->setFont(arial(points));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QString &text, QRect r) {
    auto *t = place(parent, new QLineEdit(text), name, r);
    t->setCursorPosition(0);
    return t;
}

// An editable list shows its text with nothing selected until the user or the settings pick.
QComboBox *comboBox(QWidget *parent, const char *name, const QStringList &items,
                    const QString &text, bool editable, QRect r) {
    auto *c = place(parent, new QComboBox, name, r);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setMaxVisibleItems(items.size());
    c->setCurrentIndex(-1);
    if (editable) {
        c->setEditText(text);
        c->setProperty(InitialTextProperty, text);
    }
    return c;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, QRect r) {
    auto *box = place(parent, new QCheckBox(caption), name, r);
    // Arial's metrics here run a few pixels wider than the boxes were drawn for; let a caption
    // use the free space to its right rather than lose its last letters.
    box->resize(std::max(r.width(), box->sizeHint().width()), r.height());
    box->setProperty(DesignGeometryProperty, box->geometry());
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect r) {
    return place(parent, new QPushButton(caption), name, r);
}

} // namespace

void frmMain::CreateControls() {
    setWindowTitle(QStringLiteral("Tarvo Plot"));
    setWindowIcon(ProgramIcon());
    setFont(arial(9.75));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("frmMainClient"));
    // The window clips the client area from below: Normal mode hides the settings rows.
    client->setMinimumSize(0, 0);
    setCentralWidget(client);
    QWidget *w = client;

    // Chart area: both charts at the top left, one visible at a time.
    PesgoLite1 = place(w, new GraphWidget, "PesgoLite1", TwipsRect(0, 0, 8415, 6975));
    PepsoLite1 = place(w, new SmithChartWidget, "PepsoLite1", TwipsRect(0, 0, 8655, 7005));

    // Sweep row.
    Label10 = label(w, "Label10", QStringLiteral("Start Freq"), TwipsRect(120, 7080, 855, 315), 9);
    Text2 = textBox(w, "Text2", QStringLiteral("14.0"), TwipsRect(960, 7080, 735, 310));
    Label11 = label(w, "Label11", QStringLiteral("Stop Freq"), TwipsRect(1800, 7080, 855, 315), 9);
    Text3 = textBox(w, "Text3", QStringLiteral("14.35"), TwipsRect(2640, 7080, 735, 310));
    Label12 = label(w, "Label12", QStringLiteral("Step"), TwipsRect(3480, 7080, 495, 315), 9);
    Combo1 =
        comboBox(w, "Combo1",
                 {"1 kHz", "5 kHz", "10 kHz", "20 kHz", "50 kHz", "100 kHz", "200 kHz", "500 kHz"},
                 QStringLiteral("50 kHz"), true, TwipsRect(3960, 7080, 1095, 345));
    Combo2 = comboBox(w, "Combo2", ParameterNames(), QStringLiteral("Parameters"), true,
                      TwipsRect(5160, 7080, 1455, 360));
    cmdRun = button(w, "cmdRun", QStringLiteral("Run"), TwipsRect(6720, 7080, 735, 255));
    ChkSign = checkBox(w, "ChkSign", QStringLiteral("Sign"), TwipsRect(7680, 7080, 735, 240));
    ChkSpline = checkBox(w, "ChkSpline", QStringLiteral("Spline"), TwipsRect(7680, 7320, 975, 240));
    cmdReset = button(w, "cmdReset", QStringLiteral("Reset"), TwipsRect(6720, 7380, 735, 255));

    // Readout row.
    Text7 = textBox(w, "Text7", QString(), TwipsRect(120, 7560, 735, 310));
    SetText7Keyed(false); // white, black text
    Label4 = label(w, "Label4", QStringLiteral("Pwr"), TwipsRect(960, 7560, 375, 315), 9.75);
    Text4 = textBox(w, "Text4", QString(), TwipsRect(1320, 7560, 615, 310));
    Label5 = label(w, "Label5", QStringLiteral("Z"), TwipsRect(2040, 7560, 255, 315), 9.75);
    Text5 = textBox(w, "Text5", QString(), TwipsRect(2280, 7560, 495, 310));
    Label13 = label(w, "Label13", QStringLiteral("Ph"), TwipsRect(2880, 7560, 375, 315), 9.75);
    Text6 = textBox(w, "Text6", QString(), TwipsRect(3240, 7560, 495, 310));
    Label17 = label(w, "Label17", QStringLiteral("R"), TwipsRect(3840, 7560, 255, 315), 9.75);
    Text15 = textBox(w, "Text15", QString(), TwipsRect(4080, 7560, 495, 310));
    Label18 = label(w, "Label18", QStringLiteral("X"), TwipsRect(4680, 7560, 255, 315), 9.75);
    Text16 = textBox(w, "Text16", QString(), TwipsRect(4920, 7560, 495, 310));
    Label2 = label(w, "Label2", QStringLiteral("SWR"), TwipsRect(5520, 7560, 495, 315), 9.75);
    Text1 = textBox(w, "Text1", QString(), TwipsRect(6000, 7560, 495, 310));
    ChkBestFit =
        checkBox(w, "ChkBestFit", QStringLiteral("Best Fit"), TwipsRect(7680, 7560, 1095, 240));
    cmdStop = button(w, "cmdStop", QStringLiteral("Stop"), TwipsRect(6720, 7680, 735, 255));

    // Settings rows, seen in Setup mode.
    Combo3 = comboBox(w, "Combo3", ComPortItems(), QStringLiteral("Com01"), true,
                      TwipsRect(120, 8160, 1095, 360));
    Label1 =
        label(w, "Label1", QStringLiteral("Tarvo Com Port"), TwipsRect(0, 8520, 1335, 255), 8.25);
    Combo5 = comboBox(w, "Combo5", {"1 sec", "2 sec", "3 sec", "4 sec", "5 sec"}, QString(), false,
                      TwipsRect(1440, 8160, 975, 360));
    Label6 =
        label(w, "Label6", QStringLiteral("Sample Time"), TwipsRect(1320, 8520, 1095, 255), 8.25);
    Combo4 = comboBox(w, "Combo4", {"CW", "AM", "FSK"}, QStringLiteral("CW"), true,
                      TwipsRect(2640, 8160, 1095, 360));
    Label7 = label(w, "Label7", QStringLiteral("XMIT Mode"), TwipsRect(2760, 8520, 855, 255), 8.25);
    Combo6 = comboBox(w, "Combo6", ControlPathNames(), QStringLiteral("Ctrl"), true,
                      TwipsRect(3960, 8160, 1215, 360));
    Label14 =
        label(w, "Label14", QStringLiteral("Control Pgm"), TwipsRect(3960, 8520, 1095, 255), 8.25);
    Shape1 = place(w, new QFrame, "Shape1", TwipsRect(5280, 8100, 3375, 680));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    Combo8 = comboBox(w, "Combo8", ComPortItems(), QStringLiteral("Com01"), true,
                      TwipsRect(5400, 8160, 1095, 360));
    Label9 =
        label(w, "Label9", QStringLiteral("Rig Com Port"), TwipsRect(5400, 8520, 1095, 255), 8.25);
    Combo7 = comboBox(w, "Combo7", {"4800", "9600", "14400", "28800", "57600"},
                      QStringLiteral("Baud"), true, TwipsRect(6720, 8160, 1095, 360));
    Label16 = label(w, "Label16", QStringLiteral("Rig Baud Rate"), TwipsRect(6600, 8520, 1335, 255),
                    8.25);
    Label15 = label(w, "Label15", QStringLiteral("Only for direct rig control"),
                    TwipsRect(7920, 8100, 735, 615), 8.25);
    Label15->setWordWrap(true);
    Label31 = place(w, new QLabel, "Label31", TwipsRect(120, 8800, 3735, 255));
    // Linux rarely has MS Sans Serif and fontconfig knows no alias for it: left to itself a
    // bare machine picks its default font, a wide monospace that cuts the reply. Arial resolves
    // to its metric twin, as for every other caption.
    const QString replyFamily = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                    ? QStringLiteral("MS Sans Serif")
                                    : QStringLiteral("Arial");
    QFont sansSerif(replyFamily);
    sansSerif.setStyleHint(QFont::SansSerif);
    sansSerif.setPointSizeF(8.25);
    Label31->setFont(sansSerif);
    // The meter's reply is shown as it came, whatever characters it holds.
    Label31->setTextFormat(Qt::PlainText);
    ChkEdge = checkBox(w, "ChkEdge", QStringLiteral("Band Edge Correction"),
                       TwipsRect(4200, 8880, 2055, 360));
    chkVersion = checkBox(w, "chkVersion", QStringLiteral("v1.2.0.0. or newer"),
                          TwipsRect(6720, 8880, 1695, 345));
    Label8 = label(w, "Label8", QStringLiteral("Command string from Tarvo"),
                   TwipsRect(720, 9120, 2175, 255), 8.25);

    // Below the client area in both modes, as they have always been.
    Text8 = textBox(w, "Text8", QStringLiteral("Text8"), TwipsRect(2520, 9720, 735, 375));
    Picture2_0 = place(w, new QLabel, "Picture2(0)", TwipsRect(1680, 9840, 255, 255));
    Picture2_0->setPixmap(LampImage(QColor(220, 0, 0)));
    Picture5 = place(w, new QLabel, "Picture5", TwipsRect(1680, 9840, 255, 255));
    Picture5->setPixmap(LampImage(QColor(0, 200, 0)));
    Picture5->raise();

    // The chart not shown for the restored parameter is hidden at start-up.
    PepsoLite1->hide();
}

void frmMain::LayOutControls() {
    if (!centralWidget())
        return;
    const QSize grown = ChartGrowth();
    for (QWidget *control : centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QVariant design = control->property(DesignGeometryProperty);
        if (!design.isValid())
            continue;
        QRect r = design.toRect();
        // Both charts share the area above the rows; everything else keeps its place under it,
        // so in Normal mode the settings rows stay below the window's edge however tall it is.
        if (control == PesgoLite1 || control == PepsoLite1)
            r.setSize(r.size() + grown);
        else
            r.translate(0, grown.height());
        control->setGeometry(r);
    }
}

void frmMain::CreateMenus() {
    QMenuBar *bar = menuBar();
    auto add = [this](QMenu *menu, QAction *&action, const char *name, const QString &caption) {
        action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    add(file, mnuOpen, "mnuOpen", QStringLiteral("&Open"));
    add(file, MnuSaveAs, "MnuSaveAs", QStringLiteral("&SaveAs/Export/Print"));
    add(file, mnuSaveSweep, "mnuSaveSweep", QStringLiteral("Save sweep..."));
    add(file, mnuOpenSweep, "mnuOpenSweep", QStringLiteral("Open sweep..."));
    add(file, mnuCompare, "mnuCompare", QStringLiteral("Compare with..."));
    add(file, mnuClearCompare, "mnuClearCompare", QStringLiteral("Clear comparison"));
    add(file, mnuExit, "mnuExit", QStringLiteral("&Exit"));
    QMenu *setup = bar->addMenu(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    add(setup, mnuNormal, "mnuNormal", QStringLiteral("&Normal"));
    add(setup, mnuDiag, "mnuDiag", QStringLiteral("&Setup"));
    setup->addSeparator();
    add(setup, mnuHamlibRig, "mnuHamlibRig", QStringLiteral("&Hamlib Rig..."));
    mnuNormal->setCheckable(true);
    mnuDiag->setCheckable(true);
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, mnuIndex, "mnuIndex", QStringLiteral("&Index"));
    add(help, mnuAbout, "mnuAbout", QStringLiteral("&About"));
}

} // namespace tarvo
