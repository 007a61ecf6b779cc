#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// The sweep's data in the file formats the dialog offers beside the pictures.
struct SweepDataFiles {
    std::function<QByteArray()> csv;        // comma-separated text, one line per point
    std::function<QByteArray()> touchstone; // one-port Touchstone (.s1p)
};

// The chart's own export dialog: a picture of the chart to an image file (PNG, JPEG, BMP, SVG,
// PDF), the clipboard or a printer, or the sweep's data as CSV or Touchstone. The file's
// ending picks the format when it names one the dialog writes; without an ending the chosen
// format's is added. A failed export shows why and leaves the dialog open, so nothing is lost.
// The dialog opens in the folder of the last export, and OK asks before replacing a file.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Destination { ImageFile, Clipboard, Printer, DataFile };

    ExportDialog(QWidget *chart, SweepDataFiles data, QString messageTitle,
                 QWidget *parent = nullptr);

    // The chart the dialog exports.
    QWidget *chart() const { return m_chart; }

    void setDestination(Destination destination);
    Destination destination() const;
    void setFilePath(const QString &path);
    QString filePath() const;
    // The format by file ending: "png", "jpg", "bmp", "svg" or "pdf" for an image file, "csv"
    // or "s1p" for the data; the file's ending follows it.
    void setFormat(const QString &suffix);
    QString format() const;

    // Runs the chosen export, replacing a file of that name without asking; false (with a
    // message shown) when it failed.
    bool exportNow();

    void accept() override;

private:
    void browse();
    void updateControls();
    void fillFormats();
    QString pathWithSuffix(const QString &suffix) const;
    // The file to write, its ending made to name a format of the destination; empty (with a
    // message shown) when the typed ending names none.
    QString resolvedPath();
    bool fail(const QString &text);
    // True when the export may go ahead: no file is in the way, or the user agreed to replace it.
    bool mayWrite();
    // Keeps the folder of a written file for the next dialog.
    static bool remember(const QString &path);

    QWidget *m_chart;
    SweepDataFiles m_data;
    QString m_messageTitle;
    QButtonGroup *m_destinations;
    QComboBox *m_format;
    QLineEdit *m_path;
    QPushButton *m_browse;
    bool m_formatsForData = false;
    QString m_overwriteAgreed; // the path the user agreed to replace
};

} // namespace tarvo
