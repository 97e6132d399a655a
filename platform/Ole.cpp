// OleCreatePictureIndirect.
#include "platform/Ole.h"

#include "platform/Desktop.h"
#include "platform/GdiObjects.h"
#include "platform/Picture.h"

namespace vitrelle::platform {

HRESULT OleCreatePictureIndirect(const PICTDESC* desc, REFIID riid, BOOL own, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // *out is already null here, so every refusal below leaves the caller a null pointer.
  if (!(riid == IID_IDispatch || riid == IID_IPictureDisp || riid == IID_IUnknown)) {
    return E_NOINTERFACE;
  }
  if (!desc || desc->cbSizeofstruct != sizeof(PICTDESC) || desc->picType != PICTYPE_BITMAP) {
    return E_INVALIDARG;
  }
  Desktop& desktop = Desktop::Current();
  GdiObjects& gdi = desktop.gdi();
  if (!gdi.FindBitmap(desc->hbitmap)) return E_INVALIDARG;
  // A zero palette handle means no palette and passes. Both handles are checked before the Picture
  // exists, so a refused call takes over neither, even with own TRUE.
  if (desc->hpal != 0 && !gdi.FindPalette(desc->hpal)) return E_INVALIDARG;
  *out = new Picture(desktop, desc->hbitmap, desc->hpal, own != FALSE);
  return S_OK;
}

}  // namespace vitrelle::platform
