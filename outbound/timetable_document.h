// The timetable result document built inside the chosen exchange document: a new SERVICIO root of the
// module "HORARIOS", the academic year, and one group per teacher holding one group per activity.
#pragma once

#include "exchange/exchange_document.h"
#include "exchange/markup_text.h"
#include "outbound/activity_values.h"

#include <cstddef>
#include <string_view>

namespace outbound {

class TimetableDocument {
public:
    // Replaces the root of `document` (what stands outside it stays) and builds the head: SERVICIO with
    // modulo, tipo, autor and fecha, BLOQUE_DATOS, ANNO_ACADEMICO with C_ANNO, and HORARIOS_REGULARES with
    // `teacherCount` as registros. Texts are ANSI.
    TimetableDocument(exchange::ExchangeDocument& document, std::string_view fecha, std::string_view academicYear,
                      std::size_t teacherCount);

    // Starts the group HORARIO_REGULAR_PROFESOR_<number> with its registros, X_EMPLEADO and F_TOMAPOS.
    void beginTeacher(std::size_t number, std::size_t registros, std::string_view xEmpleado, std::string_view fTomapos);
    // Adds the group ACTIVIDAD_<number> with its eleven dato to the teacher begun last.
    void addActivity(std::size_t number, const ActivityValues& values);
    // Appends the teacher's group to the result. Each teacher is held as text, not as a tree of
    // elements: the result of a large school would otherwise take gigabytes.
    void endTeacher();

private:
    exchange::Element regularTimetables_;
    exchange::MarkupText teacher_;
};

}  // namespace outbound
