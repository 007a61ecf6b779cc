/*
 * Lets the user pick a destination, a format and a path, and keeps the three in step: the
 * destination decides which formats are listed, and picking a format sets the path's ending. OK
 * runs accept(), which asks through mayWrite() about an existing file and then calls exportNow();
 * the dialog closes only when both succeed. For a file, both go through resolvedPath(), which may
 * rewrite the path field and the selected format, so it must run before the format is read.
 */
#include "platform/export/export_dialog.h"

#include "platform/export/widget_export.h"
#include "platform/ui/message_box.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <span>

namespace tarvo {

namespace {

struct Format {
    const char *caption;
    const char *suffix;
};
const Format ImageFormats[] = {{"PNG image", "png"},
                               {"JPEG image", "jpg"},
                               {"BMP image", "bmp"},
                               {"SVG drawing", "svg"},
                               {"PDF document", "pdf"}};
const Format DataFormats[] = {{"CSV text", "csv"}, {"Touchstone one-port", "s1p"}};

bool isFileDestination(ExportDialog::Destination d) {
    return d == ExportDialog::Destination::ImageFile || d == ExportDialog::Destination::DataFile;
}

// The folder of the last file exported while the program runs; the home folder at first.
QString &lastFolder() {
    // One folder shared by the dialogs of the program, returned by reference so that remember()
    // can assign to it.
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

ExportDialog::ExportDialog(QWidget *chart, SweepDataFiles data, QString messageTitle,
                           QWidget *parent)
    : QDialog(parent), m_chart(chart), m_data(std::move(data)),
      m_messageTitle(std::move(messageTitle)) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Export"));

    auto *where = new QGroupBox(QStringLiteral("Export to"));
    auto *whereLayout = new QVBoxLayout(where);
    m_destinations = new QButtonGroup(this);
    const std::pair<Destination, QString> choices[] = {
        {Destination::ImageFile, QStringLiteral("&Image file")},
        {Destination::Clipboard, QStringLiteral("&Clipboard")},
        {Destination::Printer, QStringLiteral("&Printer")},
        {Destination::DataFile, QStringLiteral("Sweep &data (CSV or Touchstone)")}};
    for (const auto &[id, caption] : choices) {
        auto *button = new QRadioButton(caption);
        // The enum value serves as the button's id, which lets destination() cast checkedId()
        // straight back.
        m_destinations->addButton(button, static_cast<int>(id));
        whereLayout->addWidget(button);
    }
    // Must be checked before fillFormats() runs below, because that asks the button group for the
    // destination.
    m_destinations->button(static_cast<int>(Destination::ImageFile))->setChecked(true);

    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("format"));
    fillFormats();
    m_path = new QLineEdit(QDir(lastFolder()).filePath(QStringLiteral("tarvo-plot.png")));
    m_path->setObjectName(QStringLiteral("path"));
    m_browse = new QPushButton(QStringLiteral("&Browse..."));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("F&ormat:"), m_format);
    // A label of its own: beside a layout, the form would show the "&" instead of a shortcut.
    auto *fileLabel = new QLabel(QStringLiteral("&File:"));
    fileLabel->setBuddy(m_path);
    form->addRow(fileLabel, pathRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(m_destinations, &QButtonGroup::idClicked, this, [this] { updateControls(); });
    // Only a format the user picks renames the file; one taken from a typed ending does not.
    connect(m_format, &QComboBox::activated, this,
            [this] { m_path->setText(pathWithSuffix(format())); });
    updateControls();
}

void ExportDialog::fillFormats() {
    const bool data = destination() == Destination::DataFile;
    // Keeps the list and the format picked in it while the kind stays the same: going from image
    // file to clipboard and back leaves PDF selected. The count check lets the first call fill the
    // empty list, when m_formatsForData is already false.
    if (m_format->count() > 0 && data == m_formatsForData)
        return;
    m_formatsForData = data;
    m_format->clear();
    const std::span<const Format> formats =
        data ? std::span<const Format>(DataFormats) : std::span<const Format>(ImageFormats);
    for (const Format &f : formats)
        m_format->addItem(QString::fromLatin1(f.caption), QString::fromLatin1(f.suffix));
}

void ExportDialog::setDestination(Destination destination) {
    // The group's idClicked signal reports clicks, not setChecked(), so the format list and path
    // need the explicit update that follows.
    m_destinations->button(static_cast<int>(destination))->setChecked(true);
    updateControls();
}

ExportDialog::Destination ExportDialog::destination() const {
    return static_cast<Destination>(m_destinations->checkedId());
}

void ExportDialog::setFilePath(const QString &path) {
    m_path->setText(path);
}

QString ExportDialog::filePath() const {
    return m_path->text().trimmed();
}

void ExportDialog::setFormat(const QString &suffix) {
    // A suffix outside the current list changes nothing, so "csv" takes effect only after the data
    // destination is set.
    const int index = m_format->findData(suffix.toLower());
    if (index < 0)
        return;
    m_format->setCurrentIndex(index);
    m_path->setText(pathWithSuffix(format()));
}

QString ExportDialog::format() const {
    return m_format->currentData().toString();
}

QString ExportDialog::pathWithSuffix(const QString &suffix) const {
    // An empty field stays empty, so that resolvedPath() can ask for a file instead of getting a
    // name made of an ending alone.
    if (filePath().isEmpty())
        return filePath();
    const QFileInfo info(filePath());
    // Only the last ending is replaced: "run.2.png" with "svg" becomes "run.2.svg".
    return info.dir().filePath(info.completeBaseName() + u'.' + suffix);
}

void ExportDialog::updateControls() {
    const Destination d = destination();
    const bool toFile = isFileDestination(d);
    fillFormats();
    m_format->setEnabled(toFile);
    m_path->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    // After a switch to the data the refilled list stands at its first format, so "plot.png"
    // becomes "plot.csv".
    if (toFile)
        m_path->setText(pathWithSuffix(format()));
}

void ExportDialog::browse() {
    QStringList filters;
    for (int i = 0; i < m_format->count(); ++i)
        filters << QStringLiteral("%1 (*.%2)")
                       .arg(m_format->itemText(i), m_format->itemData(i).toString());
    QString selected = filters.value(m_format->currentIndex());
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export to"),
                                                        filePath(), filters.join(";;"), &selected);
    if (chosen.isEmpty())
        return;
    // The filters were built in the order of the format list, so a filter's index is also the
    // format's. One that is not found gives -1, which max() turns into the first format.
    m_format->setCurrentIndex(std::max(0, int(filters.indexOf(selected))));
    m_path->setText(chosen);
    // A name without an ending gets that of the selected filter; a typed ending is kept and judged
    // later by resolvedPath().
    if (QFileInfo(chosen).suffix().isEmpty())
        m_path->setText(pathWithSuffix(format()));
    // The file dialog has asked about an existing file already.
    m_overwriteAgreed = filePath();
}

// Returns false so that callers can show the message and report the failure in one return
// statement.
bool ExportDialog::fail(const QString &text) {
    ShowMessage(this, m_messageTitle, text);
    return false;
}

QString ExportDialog::resolvedPath() {
    if (filePath().isEmpty()) {
        fail(QStringLiteral("Choose a file to export to."));
        return {};
    }
    const QString typed = QFileInfo(filePath()).suffix().toLower();
    if (typed.isEmpty()) {
        // The field is rewritten as well, so the user sees the real name and the next call finds
        // the ending in place.
        m_path->setText(pathWithSuffix(format()));
        return filePath();
    }
    // The ending the user typed wins over the format left selected in the list.
    const QString wanted = typed == u"jpeg" ? QStringLiteral("jpg") : typed;
    const int index = m_format->findData(wanted);
    // The search covers only the current destination's formats, so a ".png" path is refused for
    // the data.
    if (index < 0) {
        QStringList endings;
        for (int i = 0; i < m_format->count(); ++i)
            endings << u'.' + m_format->itemData(i).toString();
        fail(QStringLiteral("Cannot write a \".%1\" file here: use a file ending in %2.")
                 .arg(typed, endings.join(QStringLiteral(", "))));
        return {};
    }
    // exportNow() chooses the data text by format(), so the list has to follow the ending first:
    // "x.s1p" typed while CSV is selected switches to Touchstone. The path stays as typed, since
    // setCurrentIndex() does not emit activated.
    m_format->setCurrentIndex(index);
    return filePath();
}

bool ExportDialog::exportNow() {
    QString error;
    switch (destination()) {
    case Destination::ImageFile: {
        const QString path = resolvedPath();
        if (path.isEmpty())
            return false;
        // remember() runs only after a successful save and returns true, which ends the chain; a
        // failed save goes on to fail(), which shows the error and returns false.
        return (SaveWidgetImage(m_chart, path, &error) && remember(path)) || fail(error);
    }
    case Destination::DataFile: {
        const QString path = resolvedPath();
        if (path.isEmpty())
            return false;
        const QByteArray text = format() == u"s1p" ? m_data.touchstone() : m_data.csv();
        return (SaveTextFile(path, text, &error) && remember(path)) || fail(error);
    }
    case Destination::Clipboard:
        CopyWidgetToClipboard(m_chart);
        return true;
    case Destination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dialog(&printer, this);
        // Cancelling the print dialog returns false without a message, which keeps this dialog
        // open for another choice.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        return PrintWidget(m_chart, &printer, &error) || fail(error);
    }
    }
    return false;
}

bool ExportDialog::remember(const QString &path) {
    lastFolder() = QFileInfo(path).absolutePath();
    return true;
}

bool ExportDialog::mayWrite() {
    // The clipboard and the printer replace no file, so the path is not looked at.
    if (!isFileDestination(destination()))
        return true;
    const QString path = resolvedPath();
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    // The agreement covers one exact path: after a yes to "a.png", changing the field to an
    // existing "b.png" brings the question again.
    if (!file.exists() || path == m_overwriteAgreed)
        return true;
    if (!AskYesNo(this, m_messageTitle,
                  QStringLiteral("%1 already exists.\nDo you want to replace it?")
                      .arg(QDir::toNativeSeparators(file.absoluteFilePath()))))
        return false;
    // Kept so that a retry after a failed export does not ask about the same file again.
    m_overwriteAgreed = path;
    return true;
}

void ExportDialog::accept() {
    if (mayWrite() && exportNow())
        QDialog::accept();
}

} // namespace tarvo
