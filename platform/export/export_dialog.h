#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

// The chart's own export dialog: a picture of the chart to an image file (PNG, JPEG, BMP, SVG,
// PDF), the clipboard or a printer, or the sweep's data as text. A failed export shows why and
// leaves the dialog open, so nothing is lost.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Destination { ImageFile, Clipboard, Printer, DataText };

    ExportDialog(QWidget *chart, std::function<QByteArray()> dataText, QString messageTitle,
                 QWidget *parent = nullptr);

    void setDestination(Destination destination);
    Destination destination() const;
    void setFilePath(const QString &path);
    QString filePath() const;
    // Image format by file ending: "png", "jpg", "bmp", "svg" or "pdf".
    void setImageFormat(const QString &suffix);

    // Runs the chosen export; false (with a message shown) when it failed.
    bool exportNow();

    void accept() override;

private:
    void browse();
    void updateControls();
    QString pathWithSuffix() const;
    bool fail(const QString &text);

    QWidget *m_chart;
    std::function<QByteArray()> m_dataText;
    QString m_messageTitle;
    QButtonGroup *m_destinations;
    QComboBox *m_format;
    QLineEdit *m_path;
    QPushButton *m_browse;
};

} // namespace tarvo
