// Elements and attributes are created in the regional system's order; no whitespace is added between them.
#include "outbound/timetable_document.h"

#include <string>

namespace outbound {
namespace {

// The in-tree form of a dato element: with an empty value the element gets no text child at all.
void addDato(exchange::Element& parent, std::string_view name, std::string_view value)
{
    exchange::Element dato = parent.appendElement("dato");
    dato.setAttribute("nombre_dato", name);
    if (!value.empty())
        dato.addText(value);
}

// The streamed form used inside a teacher's group. It passes every value to text, empty ones
// included, unlike the Element overload above.
void addDato(exchange::MarkupText& parent, std::string_view name, std::string_view value)
{
    parent.startElement("dato");
    parent.plainAttribute("nombre_dato", name);
    parent.text(value);
    parent.endElement();
}

exchange::Element buildHead(exchange::ExchangeDocument& document, std::string_view fecha,
                            std::string_view academicYear, std::size_t teacherCount)
{
    // The document's root is replaced by SERVICIO. The HORARIOS_REGULARES group is returned so the
    // constructor can keep it as the parent of every teacher's group; its registros is the teacher
    // count given.
    exchange::Element servicio = document.replaceRoot("SERVICIO");
    servicio.setAttribute("modulo", "HORARIOS");
    servicio.setAttribute("tipo", "I");
    servicio.setAttribute("autor", "HORARIOS");
    servicio.setAttribute("fecha", fecha);
    exchange::Element block = servicio.appendElement("BLOQUE_DATOS");

    exchange::Element year = block.appendElement("grupo_datos");
    year.setAttribute("seq", "ANNO_ACADEMICO");
    addDato(year, "C_ANNO", academicYear);

    exchange::Element regular = block.appendElement("grupo_datos");
    regular.setAttribute("seq", "HORARIOS_REGULARES");
    regular.setAttribute("registros", std::to_string(teacherCount));
    return regular;
}

}  // namespace

TimetableDocument::TimetableDocument(exchange::ExchangeDocument& document, std::string_view fecha,
                                     std::string_view academicYear, std::size_t teacherCount)
    : regularTimetables_(buildHead(document, fecha, academicYear, teacherCount)), teacher_(document.codePage())
{
}

// The teacher's grupo_datos is left open here. addActivity calls must follow, then one endTeacher.
// The clear drops any markup of a teacher that was begun but never ended.
void TimetableDocument::beginTeacher(std::size_t number, std::size_t registros, std::string_view xEmpleado,
                                     std::string_view fTomapos)
{
    teacher_.clear();
    teacher_.startElement("grupo_datos");
    teacher_.plainAttribute("seq", "HORARIO_REGULAR_PROFESOR_" + std::to_string(number));
    teacher_.plainAttribute("registros", std::to_string(registros));
    addDato(teacher_, "X_EMPLEADO", xEmpleado);
    addDato(teacher_, "F_TOMAPOS", fTomapos);
}

void TimetableDocument::addActivity(std::size_t number, const ActivityValues& values)
{
    // Each activity is a grupo_datos nested inside the open teacher element and closed again at
    // the end of this method.
    exchange::MarkupText& activity = teacher_;
    activity.startElement("grupo_datos");
    activity.plainAttribute("seq", "ACTIVIDAD_" + std::to_string(number));
    addDato(activity, "N_DIASEMANA", values.day);
    addDato(activity, "X_TRAMO", values.slotCode);
    addDato(activity, "X_DEPENDENCIA", values.room);
    addDato(activity, "X_UNIDAD", values.unitKey);
    addDato(activity, "X_OFERTAMATRIG", values.courseOfferKey);
    addDato(activity, "X_MATERIAOMG", values.subjectKey);
    addDato(activity, "F_INICIO", values.startDate);
    addDato(activity, "F_FIN", values.endDate);
    // The start and end minutes are written as decimal texts.
    addDato(activity, "N_HORINI", std::to_string(values.startMinute));
    addDato(activity, "N_HORFIN", std::to_string(values.endMinute));
    addDato(activity, "X_ACTIVIDAD", values.activityCode);
    activity.endElement();
}

// This closes the teacher element and appends the finished markup under HORARIOS_REGULARES. The
// buffer is cleared so that the next teacher starts empty.
void TimetableDocument::endTeacher()
{
    teacher_.endElement();
    regularTimetables_.appendMarkup(teacher_);
    teacher_.clear();
}

}  // namespace outbound
