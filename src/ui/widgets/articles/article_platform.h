#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// Where the article form reaches the terminal's hardware and file system. The defaults use the
// system's file dialog and camera; tests install doubles.
enum class ImageSource { camera, file };

// The bytes of one picked image (at most 600 by 600 pixels for a photo); none when the cashier
// cancelled. Throws when the picker or the file read fails.
using ImagePicker = std::function<QCoro::Task<std::optional<QByteArray>>(QPointer<QWidget> context, ImageSource source)>;

// Opens the barcode scanner as a full page; `onScanned` receives the code it reads.
using ScannerOpener = std::function<void(QWidget* from, std::function<void(const QString& code)> onScanned)>;

struct ArticlePlatform {
    ImagePicker pickImage;
    ScannerOpener openScanner;

    // The seams in use; the system defaults until replaced.
    static ArticlePlatform& instance();
    static ArticlePlatform defaults();
};

// Installs `platform` for the lifetime of the guard, then what was there before (tests).
class ArticlePlatformScope {
public:
    explicit ArticlePlatformScope(ArticlePlatform platform);
    ~ArticlePlatformScope();
    ArticlePlatformScope(const ArticlePlatformScope&) = delete;
    ArticlePlatformScope& operator=(const ArticlePlatformScope&) = delete;

private:
    ArticlePlatform m_previous;
};

// The system's image choice: an open-file dialog for image files, or the camera page.
QCoro::Task<std::optional<QByteArray>> pickImageFromSystem(QPointer<QWidget> context, ImageSource source);
