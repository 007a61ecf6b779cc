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
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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
} // namespace

ExportDialog::ExportDialog(QWidget *chart, std::function<QByteArray()> dataText,
                           QString messageTitle, QWidget *parent)
    : QDialog(parent), m_chart(chart), m_dataText(std::move(dataText)),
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
        {Destination::DataText, QStringLiteral("Sweep &data as text (CSV)")}};
    for (const auto &[id, caption] : choices) {
        auto *button = new QRadioButton(caption);
        m_destinations->addButton(button, static_cast<int>(id));
        whereLayout->addWidget(button);
    }
    m_destinations->button(static_cast<int>(Destination::ImageFile))->setChecked(true);

    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("format"));
    for (const Format &f : ImageFormats)
        m_format->addItem(QString::fromLatin1(f.caption), QString::fromLatin1(f.suffix));
    m_path = new QLineEdit(QDir::home().filePath(QStringLiteral("tarvo-plot.png")));
    m_path->setObjectName(QStringLiteral("path"));
    m_browse = new QPushButton(QStringLiteral("&Browse..."));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Image &format:"), m_format);
    form->addRow(QStringLiteral("&File:"), pathRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(m_destinations, &QButtonGroup::idClicked, this, [this] { updateControls(); });
    connect(m_format, &QComboBox::currentIndexChanged, this,
            [this] { m_path->setText(pathWithSuffix()); });
    updateControls();
}

void ExportDialog::setDestination(Destination destination) {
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

void ExportDialog::setImageFormat(const QString &suffix) {
    const int index = m_format->findData(suffix.toLower());
    if (index >= 0)
        m_format->setCurrentIndex(index);
}

QString ExportDialog::pathWithSuffix() const {
    // The file's ending follows the chosen format, so the two never disagree.
    const QString wanted = destination() == Destination::DataText
                               ? QStringLiteral("csv")
                               : m_format->currentData().toString();
    QFileInfo info(filePath());
    if (filePath().isEmpty())
        return filePath();
    return info.dir().filePath(info.completeBaseName() + u'.' + wanted);
}

void ExportDialog::updateControls() {
    const Destination d = destination();
    const bool toFile = d == Destination::ImageFile || d == Destination::DataText;
    m_format->setEnabled(d == Destination::ImageFile);
    m_path->setEnabled(toFile);
    m_browse->setEnabled(toFile);
    if (toFile)
        m_path->setText(pathWithSuffix());
}

void ExportDialog::browse() {
    const bool data = destination() == Destination::DataText;
    const QString filter =
        data ? QStringLiteral("CSV files (*.csv)")
             : QStringLiteral("%1 (*.%2)")
                   .arg(m_format->currentText(), m_format->currentData().toString());
    const QString chosen =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export to"), filePath(), filter);
    if (!chosen.isEmpty())
        m_path->setText(chosen);
    m_path->setText(pathWithSuffix());
}

bool ExportDialog::fail(const QString &text) {
    ShowMessage(this, m_messageTitle, text);
    return false;
}

bool ExportDialog::exportNow() {
    QString error;
    switch (destination()) {
    case Destination::ImageFile:
        if (filePath().isEmpty())
            return fail(QStringLiteral("Choose a file to export to."));
        m_path->setText(pathWithSuffix());
        return SaveWidgetImage(m_chart, filePath(), &error) || fail(error);
    case Destination::DataText:
        if (filePath().isEmpty())
            return fail(QStringLiteral("Choose a file to export to."));
        m_path->setText(pathWithSuffix());
        return SaveTextFile(filePath(), m_dataText(), &error) || fail(error);
    case Destination::Clipboard:
        CopyWidgetToClipboard(m_chart);
        return true;
    case Destination::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        QPainter painter;
        if (!painter.begin(&printer))
            return fail(QStringLiteral("The printer could not be started."));
        const QRect page = painter.viewport();
        const double scale = std::min(double(page.width()) / m_chart->width(),
                                      double(page.height()) / m_chart->height());
        painter.scale(scale, scale);
        m_chart->render(&painter);
        return true;
    }
    }
    return false;
}

void ExportDialog::accept() {
    if (exportNow())
        QDialog::accept();
}

} // namespace tarvo
