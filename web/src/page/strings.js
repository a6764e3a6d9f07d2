// SPDX-License-Identifier: MIT
// The page's words in English and Azerbaijani, and which the browser prefers.

const english = {
  title: 'Convert JPEG to PDF',
  privacy: 'Your photos never leave this device: the PDF is made here, in this page.',
  addPhotos: 'Add photos',
  addFolder: 'Add a folder',
  dropHere: 'Drop photos or folders anywhere on this page, or use Add photos.',
  pages: 'Pages',
  noPages: 'No photos yet.',
  pageCount: (n) => (n === 1 ? '1 page' : `${n} pages`),
  selectedCount: (n) => `${n} selected`,
  moveEarlier: 'Move earlier',
  moveLater: 'Move later',
  turnLeft: 'Turn left',
  turnRight: 'Turn right',
  remove: 'Remove',
  selectAll: 'Select all',
  sortByName: 'Sort by name',
  sortByDate: 'Sort by date taken',
  undo: 'Undo',
  redo: 'Redo',
  layout: 'Layout',
  pageSize: 'Page size',
  ownSize: "The photo's own size",
  custom: 'Custom',
  customWidth: 'Width',
  customHeight: 'Height',
  unit: 'Unit',
  orientation: 'Orientation',
  orientationAuto: 'Turned to suit each photo',
  portrait: 'Portrait',
  landscape: 'Landscape',
  fit: 'Fit',
  fits: {
    into: 'Whole photo, as large as fits',
    fill: 'Fill the page (cut at the edge)',
    exact: "The photo's own physical size",
    shrink: 'Whole photo, never larger',
    enlarge: 'Whole photo, never smaller',
  },
  margins: 'Margins',
  marginTop: 'Top',
  marginRight: 'Right',
  marginBottom: 'Bottom',
  marginLeft: 'Left',
  resolution: 'Resolution',
  resolutionNone: 'One pixel to one point',
  resolutionAuto: "From each photo's file",
  resolutionDpi: 'Dots per inch',
  documentInfo: 'Document',
  docTitle: 'Title',
  docAuthor: 'Author',
  outline: 'A bookmark per photo',
  fileName: 'File name',
  makePdf: 'Make PDF',
  savePdf: 'Save PDF',
  cancel: 'Cancel',
  making: 'Making the PDF…',
  reading: 'Reading the photos…',
  progress: (done, total) => `${done} of ${total}`,
  ready: (pages, size) => `The PDF is ready: ${pages}, ${size}.`,
  cancelled: 'Stopped; nothing was made.',
  engineUnavailable:
    'The converter could not be loaded. The page keeps it for use offline once a photo has been added with a connection: connect, then add the photos again.',
  changedWhileMaking: 'The pages or the layout changed while the PDF was made: press Make PDF again.',
  problems: 'These photos cannot be used; remove them or pick them again:',
  leftOut: 'Left out (not JPEG photos or unreadable):',
  saved: (name) => `Saved as ${name}.`,
  saveFailed: (why) => `The browser could not save the PDF: ${sentence(why)}. Try Save PDF again.`,
  tooLarge: 'These photos come to more than 9,999,999,999 bytes, more than one PDF can hold.',
  noPhotosToMake: 'Add photos first.',
  page: 'Page',
  turned: (degrees) => `turned ${degrees}°`,
  pageSizeIn: (w, h) => `${w} × ${h} mm`,
  layoutProblem: 'The layout cannot be used:',
  keysHelp:
    'Keys: arrows move between pages, Space selects, Shift or Ctrl with a click or arrow selects more, ' +
    'Alt with an arrow, Home or End moves the selected pages, Delete removes them, [ and ] turn them, Ctrl+Z undoes.',
  bytes: (n) => formatBytes(n, ['bytes', 'KB', 'MB', 'GB']),
  thumbnailOf: (name) => `Page preview of ${name}`,
  moved: (n, position) => `Moved ${n === 1 ? '1 page' : `${n} pages`} to position ${position}.`,
  removed: (n) => (n === 1 ? 'Removed 1 page.' : `Removed ${n} pages.`),
  added: (n) => (n === 1 ? 'Added 1 page.' : `Added ${n} pages.`),
};

const azerbaijani = {
  title: 'JPEG-dən PDF-ə',
  privacy: 'Şəkilləriniz bu cihazdan çıxmır: PDF burada, bu səhifədə hazırlanır.',
  addPhotos: 'Şəkil əlavə et',
  addFolder: 'Qovluq əlavə et',
  dropHere: 'Şəkilləri və ya qovluqları bu səhifənin istənilən yerinə atın, ya da «Şəkil əlavə et»dən istifadə edin.',
  pages: 'Səhifələr',
  noPages: 'Hələ şəkil yoxdur.',
  pageCount: (n) => `${n} səhifə`,
  selectedCount: (n) => `${n} seçilib`,
  moveEarlier: 'Əvvələ çək',
  moveLater: 'Sona çək',
  turnLeft: 'Sola döndər',
  turnRight: 'Sağa döndər',
  remove: 'Sil',
  selectAll: 'Hamısını seç',
  sortByName: 'Ada görə sırala',
  sortByDate: 'Çəkilmə tarixinə görə sırala',
  undo: 'Geri al',
  redo: 'Təkrarla',
  layout: 'Səhifə düzümü',
  pageSize: 'Səhifə ölçüsü',
  ownSize: 'Şəklin öz ölçüsü',
  custom: 'Başqa ölçü',
  customWidth: 'En',
  customHeight: 'Hündürlük',
  unit: 'Vahid',
  orientation: 'İstiqamət',
  orientationAuto: 'Hər şəklə uyğun döndərilir',
  portrait: 'Şaquli',
  landscape: 'Üfüqi',
  fit: 'Yerləşdirmə',
  fits: {
    into: 'Bütün şəkil, sığdığı qədər böyük',
    fill: 'Səhifəni doldur (kənarda kəsilir)',
    exact: 'Şəklin öz fiziki ölçüsü',
    shrink: 'Bütün şəkil, heç vaxt böyüdülmür',
    enlarge: 'Bütün şəkil, heç vaxt kiçildilmir',
  },
  margins: 'Kənar boşluqlar',
  marginTop: 'Yuxarı',
  marginRight: 'Sağ',
  marginBottom: 'Aşağı',
  marginLeft: 'Sol',
  resolution: 'Təsvir ayırdetməsi',
  resolutionNone: 'Bir piksel bir nöqtəyə',
  resolutionAuto: 'Hər şəklin faylından',
  resolutionDpi: 'Düym başına nöqtə',
  documentInfo: 'Sənəd',
  docTitle: 'Başlıq',
  docAuthor: 'Müəllif',
  outline: 'Hər şəkil üçün bir əlfəcin',
  fileName: 'Faylın adı',
  makePdf: 'PDF yarat',
  savePdf: 'PDF-i saxla',
  cancel: 'Dayandır',
  making: 'PDF hazırlanır…',
  reading: 'Şəkillər oxunur…',
  progress: (done, total) => `${done} / ${total}`,
  ready: (pages, size) => `PDF hazırdır: ${pages}, ${size}.`,
  cancelled: 'Dayandırıldı; heç nə yaradılmadı.',
  engineUnavailable:
    'Çevirici yüklənə bilmədi. Səhifə onu internetlə ilk şəkil əlavə ediləndə oflayn iş üçün saxlayır: internetə qoşulun, sonra şəkilləri yenidən əlavə edin.',
  changedWhileMaking: 'PDF hazırlanarkən səhifələr və ya düzüm dəyişdi: «PDF yarat»ı yenidən basın.',
  problems: 'Bu şəkillərdən istifadə etmək mümkün deyil; onları silin və ya yenidən seçin:',
  leftOut: 'Kənarda qaldı (JPEG şəkli deyil və ya oxunmur):',
  saved: (name) => `${name} kimi saxlanıldı.`,
  saveFailed: (why) => `Brauzer PDF-i saxlaya bilmədi: ${sentence(why)}. «PDF-i saxla»nı yenidən sınayın.`,
  tooLarge: 'Bu şəkillər 9 999 999 999 baytdan çoxdur, bir PDF bu qədər saxlaya bilməz.',
  noPhotosToMake: 'Əvvəlcə şəkil əlavə edin.',
  page: 'Səhifə',
  turned: (degrees) => `${degrees}° döndərilib`,
  pageSizeIn: (w, h) => `${w} × ${h} mm`,
  layoutProblem: 'Bu düzüm mümkün deyil:',
  keysHelp:
    'Düymələr: oxlar səhifələr arasında gəzir, Boşluq seçir, klik və ya oxla Shift və ya Ctrl daha çox seçir, ' +
    'Alt ilə ox, Home və ya End seçilmiş səhifələri köçürür, Delete silir, [ və ] döndərir, Ctrl+Z geri alır.',
  bytes: (n) => formatBytes(n, ['bayt', 'KB', 'MB', 'GB']),
  thumbnailOf: (name) => `${name} səhifəsinin görünüşü`,
  moved: (n, position) => `${n} səhifə ${position}-ci yerə köçürüldü.`,
  removed: (n) => `${n} səhifə silindi.`,
  added: (n) => `${n} səhifə əlavə edildi.`,
};

// A reason to go inside a sentence: without its own closing full stop.
function sentence(text) {
  return String(text).replace(/[.\s]+$/, '');
}

function formatBytes(n, units) {
  if (n < 1000) return `${n} ${units[0]}`;
  let value = n;
  let unit = 0;
  while (value >= 1000 && unit < units.length - 1) {
    value /= 1000;
    unit += 1;
  }
  return `${value.toFixed(value < 10 ? 1 : 0)} ${units[unit]}`;
}

const tables = { en: english, az: azerbaijani };

// The first of the browser's preferred languages the page speaks, else English.
export function pickLanguage(preferred) {
  for (const tag of preferred || []) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (base in tables) return base;
  }
  return 'en';
}

export function stringsFor(language) {
  return tables[language] || english;
}

export const languages = Object.keys(tables);
