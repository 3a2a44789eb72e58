/*
 * Starts no thread: m_thread stays empty, so destruction has nothing to join.
 */
#include "app/CPictureReadersWarmUp.h"

CPictureReadersWarmUp::CPictureReadersWarmUp() = default;

CPictureReadersWarmUp::~CPictureReadersWarmUp() = default;
