/*
 * Asking Qt for the supported formats loads its image plugins; destruction waits for that.
 */
#include "app/CPictureReadersWarmUp.h"

#include <QImageReader>

CPictureReadersWarmUp::CPictureReadersWarmUp()
    : m_thread([] { (void)QImageReader::supportedImageFormats(); })
{
}

CPictureReadersWarmUp::~CPictureReadersWarmUp()
{
    m_thread.join();
}
