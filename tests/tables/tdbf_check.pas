{ An independent reader and writer of dBase tables for the tests, built on Free Pascal's TDbf.
  tdbf_check read-index <table.dbf> <tag>   prints "<record number> <key>" in the tag's order
  tdbf_check dump <table.dbf>                prints every field of every row, "|" between fields
  tdbf_check write-level7 <table.dbf>        writes a level 7 table with I, O, C and L fields }
program tdbf_check;

{$mode objfpc}{$H+}

uses
  SysUtils, db, dbf, dbf_common, dbf_fields;

function OpenTable(const FileName: string): TDbf;
begin
  Result := TDbf.Create(nil);
  Result.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
  Result.TableName := ExtractFileName(FileName);
  Result.ReadOnly := True;
  Result.Open;
end;

procedure ReadIndex(const FileName, Tag: string);
var
  T: TDbf;
begin
  T := OpenTable(FileName);
  T.IndexName := Tag;
  T.First;
  while not T.EOF do
  begin
    WriteLn(T.PhysicalRecNo, ' ', T.FieldByName(Tag).AsString);
    T.Next;
  end;
  T.Close;
  T.Free;
end;

procedure Dump(const FileName: string);
var
  T: TDbf;
  I: Integer;
  Line: string;
begin
  T := OpenTable(FileName);
  WriteLn('level ', T.TableLevel);
  for I := 0 to T.FieldCount - 1 do
    WriteLn('field ', T.Fields[I].FieldName, ' ', FieldTypeNames[T.Fields[I].DataType], ' ', T.Fields[I].Size);
  T.First;
  while not T.EOF do
  begin
    Line := '';
    for I := 0 to T.FieldCount - 1 do
    begin
      if I > 0 then Line := Line + '|';
      if T.Fields[I].IsNull then Line := Line + '<null>'
      else Line := Line + T.Fields[I].AsString;
    end;
    WriteLn(Line);
    T.Next;
  end;
  T.Close;
  T.Free;
end;

procedure AddRow(T: TDbf; Key: Integer; const Level, Study: string; Weight: Double; Active: Boolean);
begin
  T.Append;
  T.FieldByName('X_OFERTAMATRIG').AsInteger := Key;
  T.FieldByName('NIVEL_ABREV').AsString := Level;
  T.FieldByName('ESTUDIO').AsString := Study;
  T.FieldByName('PESO').AsFloat := Weight;
  T.FieldByName('ACTIVO').AsBoolean := Active;
  T.Post;
end;

procedure AddField(Defs: TDbfFieldDefs; const Name: string; AType: TFieldType; ASize: Integer);
var
  Def: TDbfFieldDef;
begin
  Def := Defs.AddFieldDef;
  Def.FieldName := Name;
  Def.FieldType := AType;
  if ASize > 0 then Def.Size := ASize;
end;

procedure WriteLevel7(const FileName: string);
var
  T: TDbf;
  Defs: TDbfFieldDefs;
begin
  T := TDbf.Create(nil);
  T.FilePathFull := ExtractFilePath(ExpandFileName(FileName));
  T.TableName := ExtractFileName(FileName);
  T.TableLevel := 7;
  Defs := TDbfFieldDefs.Create(T);
  Defs.DbfVersion := xBaseVII;
  AddField(Defs, 'X_OFERTAMATRIG', ftInteger, 0);
  AddField(Defs, 'NIVEL_ABREV', ftString, 5);
  AddField(Defs, 'ESTUDIO', ftString, 40);
  with Defs.AddFieldDef do
  begin
    FieldName := 'PESO';
    NativeFieldType := 'O';  { TDbf writes a double only when asked for the type letter itself }
    Size := 8;
  end;
  AddField(Defs, 'ACTIVO', ftBoolean, 0);
  T.CreateTableEx(Defs);
  Defs.Free;
  T.Exclusive := True;
  T.Open;
  AddRow(T, 3012, 'ESO', 'Educaci'#243'n Secundaria Obligatoria', 1.5, True);
  AddRow(T, -7, 'BACH', 'Bachillerato', -2.25, False);
  AddRow(T, 2147483647, 'FP', 'Formaci'#243'n Profesional', 0, True);
  T.Append;
  T.FieldByName('NIVEL_ABREV').AsString := 'VAC';
  T.Post;
  T.Close;
  T.Free;
end;

begin
  if (ParamCount = 3) and (ParamStr(1) = 'read-index') then
    ReadIndex(ParamStr(2), ParamStr(3))
  else if (ParamCount = 2) and (ParamStr(1) = 'dump') then
    Dump(ParamStr(2))
  else if (ParamCount = 2) and (ParamStr(1) = 'write-level7') then
    WriteLevel7(ParamStr(2))
  else
  begin
    WriteLn(StdErr, 'usage: tdbf_check read-index|dump|write-level7 <table.dbf> [tag]');
    Halt(2);
  end;
end.
